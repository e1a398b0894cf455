/*
 * Carries out what the user does in the wizard: an action arrives as a method call, changes the
 * public fields or the file lists, and is announced through Changed, so that the attached view
 * reads the named part again. Startup fills the state in a fixed order, CloseQuery hands over to
 * the project commands, and Close discards the recent list afterwards. New source files pass
 * through AddSourcePaths and then SourceAddedOrCancelled, which selects, previews and names the
 * output. View and project are optional pointers, tested before use; dialogs, player, registry and
 * shell come in as services and must outlive the state.
 */
#include "core/composer/state.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/base/file.h"
#include "core/base/folder_walk.h"
#include "core/base/text.h"
#include "core/composer/file_rules.h"
#include "core/imaging/picture.h"
#include "core/project/project_manager.h"

namespace glimmer {

// The last entry is the union of the ones above it, so a new ending belongs in both places. The
// filter only narrows the dialog: AddSourcePaths still puts each chosen path through
// SourceFileRefusal.
const std::vector<FileFilter> kPictureFilters = {
    {"Picture Files (JPEG)", "*.jpeg;*.jpg"},
    {"Picture Files (BMP)", "*.bmp"},
    {"Picture Files (GIF)", "*.gif"},
    {"Picture Files (PNG)", "*.png"},
    {"Picture Files (WebP)", "*.webp"},
    {"Picture Files (TIFF)", "*.tif;*.tiff"},
    {"Picture Files (HEIC, HEIF)", "*.heic;*.heif"},
    {"All Picture Files", "*.jpeg;*.jpg;*.bmp;*.gif;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif"},
};
// Masks are decoded as JPEG whatever their ending, so their dialog offers
// only the kinds it always did.
const std::vector<FileFilter> kMaskFilters = {
    {"Picture Files (JPEG)", "*.jpeg;*.jpg"},
    {"Picture Files (BMP)", "*.bmp"},
    {"Picture Files (GIF)", "*.gif"},
    {"All Picture Files", "*.jpeg;*.jpg;*.bmp;*.gif"},
};
const std::vector<FileFilter> kFlashFilters = {{"Flash Files", "*.swf"}};
// The first entry repeats the endings of the four below it and has to grow with them.
// AddMusicItems checks the chosen files again with MusicFileRefusal.
const std::vector<FileFilter> kMusicFilters = {
    {"All music files (midi,mp3,wav,wma)", "*.midi;*.mid;*.mp3;*.wav;*.wma"},
    {"Music files (midi)", "*.midi;*.mid"},
    {"Music files (mp3)", "*.mp3"},
    {"Music files (wav)", "*.wav"},
    {"Music files (wma)", "*.wma"},
};

// The position kScreenOfThisComputer lies one past the table and would be clamped to the last
// entry here, so SetScreenSizePosition handles it before calling this.
std::string ScreenSizeText(int position) {
  const Resolution& r =
      ResolutionTable[static_cast<std::size_t>(std::clamp(position, 0, kResolutionCount - 1))];
  return std::to_string(r.width) + " x " + std::to_string(r.height) + " Pixels";
}

namespace {
// A whole number with an optional sign and surrounding blanks that fits in 32
// bits; nothing for anything else.
std::optional<long long> WholeNumber(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
  // Empty or blank text stops here, which also makes t[0] below valid.
  if (b == std::string::npos) return std::nullopt;
  std::string t = text.substr(b, e - b + 1);
  // The sign is skipped before the digit test. A lone "-" has digits equal to its size and is
  // refused; without that test all_of would accept the empty rest.
  std::size_t digits = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (digits == t.size() || !std::all_of(t.begin() + static_cast<long>(digits), t.end(),
                                         [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // strtoll reports overflow through errno and does not clear it on success, so an old ERANGE
  // would otherwise refuse a good number.
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return v;
}
}  // namespace

// With bounds 1 and 86400, "90000" gives 86400 and "-3" gives 1. Text such as "99999999999" does
// not fit in 32 bits, counts as no number and gives the minimum, not the maximum.
int ReadSpinValue(const std::string& text, int minimum, int maximum) {
  std::optional<long long> v = WholeNumber(text);
  return v ? static_cast<int>(std::clamp<long long>(*v, minimum, maximum)) : minimum;
}

// Cuts by count and does not look for a dot, so a name of four characters or fewer comes back
// empty.
std::string OutputNameFromSource(const std::string& path) {
  std::string name = ExtractFileName(path);
  // Four characters, not bytes: a name may hold any script.
  for (int k = 0; k < 4 && !name.empty(); ++k) {
    // Steps back over UTF-8 continuation bytes (binary 10xxxxxx) to the first byte of the last
    // character. For a name ending in the bytes C3 A9, i moves from A9 to C3 and the erase removes
    // both.
    std::size_t i = name.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) --i;
    name.erase(i);
  }
  return name;
}

namespace {
// A folder can take the saver when a file can be made in it.
bool CanMakeFileIn(const std::string& folder) {
  // The name is appended directly, so the folder must end in its separator; otherwise the probe
  // would land beside the folder and test its parent.
  const std::string probe = folder + "~gdprobe.tmp";
  try {
    File(probe, File::Mode::Write).close();
  } catch (const FileError&) {
    return false;
  }
  // Reached only when the file could be made and closed, so a successful probe is removed again.
  RemoveFile(probe);
  return true;
}
}  // namespace

bool SuppressFlashMenu(uint32_t message, bool addressedToFlashPreview) {
  return message == kRightButtonDownMessage && addressedToFlashPreview;
}

// Members are initialised in the order the class declares them, not in the order of this list. The
// frame and mask options read the parameter programFolder, and programFolder_, declared later,
// then moves from it; declaring programFolder_ before them would leave them reading a moved-from
// string.
ComposerState::ComposerState(Services services, std::string programFolder)
    : pictureLoader([](const std::string& p) { return LoadPicture(p); }),
      frameOption(useFrameChecked, FramePath, DefaultFramePath(programFolder)),
      maskOption(useMaskChecked, MaskPath, DefaultMaskPath(programFolder)),
      folderWritable(CanMakeFileIn),
      services_(services),
      programFolder_(std::move(programFolder)) {
  // The body has to use programFolder_, as the parameter has been moved from. The fields are set
  // directly, without Changed, because no view can be attached yet.
  FramePath = DefaultFramePath(programFolder_);
  OutputFolder = programFolder_;
  outPathText = programFolder_;
}

// Without a view this does nothing, which lets the whole class run with no window.
void ComposerState::Changed(StateAspect aspect) {
  if (view_) view_->StateChanged(aspect);
}

void ComposerState::ShowStatusText(const std::string& text) {
  if (view_) view_->ShowStatusText(text);
}

void ComposerState::ShowMessage(const std::string& text) {
  dialogs().Message(text, title_, MsgIcon::None, MsgButtons::Ok);
}

// ---- Help menu -------------------------------------------------------------------

void ComposerState::HelpClick() {
  const std::string key = "SoftWare\\Quillmere\\";
  registry().CreateKey(key);
  RegistryValue v = registry().Read(key, "helppath");
  // A value of any other registry type is treated like a missing one.
  const std::string path = v.type == RegistryValue::Type::String ? v.text : std::string();
  // An empty path would make the shell open something else entirely.
  if (!path.empty()) shell().OpenDefault(path, Shell::Show::Maximized);
}

void ComposerState::OnlineUpdateClick() {
  if (!OnlineUpdateEnabled()) return;
  shell().OpenDefault(onlineUpdateAddress, Shell::Show::Maximized);
}

// ---- The default output folder ---------------------------------------------------

std::string ComposerState::DefaultOutputFolder() const {
  // An empty documentsFolder is tested first, so the program folder is then returned without a
  // probe, and back() below always has a character to read. With documentsFolder "C:\Docs\" and a
  // program folder that can't be written, the result is "C:\Docs\Glimmerdeck\".
  if (documentsFolder.empty() || folderWritable(programFolder_)) return programFolder_;
  // The Documents folder's own separator: a backslash on Windows.
  return documentsFolder + "Glimmerdeck" + documentsFolder.back();
}

// ---- Start and end ---------------------------------------------------------

void ComposerState::Startup() {
  // The project reset comes first, so the steps below set the output folder and the page on top of
  // it. The recent list is emptied before it is loaded, and the view hears of it only once it is
  // filled.
  if (project_) project_->ResetProject();
  LoadEffectsCatalogue();
  SetOutPathText(DefaultOutputFolder());
  SetActivePage(WizardPage::SaverType);
  // Reads the page just set, stops music that is playing and brings the View menu's marks into
  // line.
  PageChangeCheck();
  RecentList.clear();
  if (project_) project_->LoadRecentListFile();
  if (view_) view_->RecentListLoaded();
  EffectPreviewIndex = 0;
  // Puts the default frame back if the steps above left the path empty.
  if (FramePath.empty()) FramePath = DefaultFramePath(programFolder_);
  if (view_) view_->InstallMessageFilter();
}

void ComposerState::LoadEffectsCatalogue() {
  std::string error;
  // A CatalogueError is kept as text so that start-up goes on; other exceptions pass through to
  // the caller.
  try {
    // From the program folder, like every other data file: a shortcut with
    // another working folder must still find the catalogue.
    effectTree.LoadEffectsCatalogue(programFolder_ + "effects.xml");
  } catch (const CatalogueError& e) {
    error = e.what();
  }
  // The view reads the tree again before the error box opens, so the page behind the box already
  // shows the outcome.
  Changed(StateAspect::Effects);
  if (!error.empty() && view_) view_->ShowError(error);
}

void ComposerState::ApplyEffectSelection(const EffectSelection& selection) {
  // The destructor announces the change on every way out. If applying the selection throws part
  // way, the window still reads the check states as they then are.
  struct Show {
    ComposerState& state;
    ~Show() { state.Changed(StateAspect::Effects); }
  } show{*this};
  effectTree.ApplyEffectSelection(selection);
}

void ComposerState::CloseQuery() {
  if (!project_) return;
  // Written before the question, so nothing that happens while the user is being asked can keep
  // the list from its file.
  project_->WriteRecentListFile();
  project_->AskToSaveChanges();
}

// Empties RecentList, so CloseQuery has to run before this; afterwards there would be no entries
// left to write.
void ComposerState::Close() {
  StopMusic();
  RecentList.clear();
  if (view_) view_->Closed();
}

// ---- Pages -------------------------------------------------------------------

void ComposerState::SetActivePage(WizardPage page) {
  activePage_ = page;
  Changed(StateAspect::Page);
}

void ComposerState::ShowPage(WizardPage page) {
  SetActivePage(page);
  PageChangeCheck();
}

// Works on activePage_, so the page must be set before the call. With Flash chosen, a move to
// Effects shows the message and ends on Decorate instead.
void ComposerState::PageChangeCheck() {
  if (activePage_ != WizardPage::Sounds) StopMusic();
  if (FlashChecked() && activePage_ == WizardPage::Effects) {
    ShowMessage(kFlashOnlyPicturesText);
    activePage_ = WizardPage::Decorate;
  }
  // Done after the possible redirection, so the one mark that is set belongs to the page really
  // shown.
  for (int i = 0; i < kWizardPageCount; ++i) viewChecks_[i] = i == static_cast<int>(activePage_);
  Changed(StateAspect::Page);
}

// Effects (4) leads to Decorate (5); Decorate and Build return themselves.
WizardPage ComposerState::NextPageOf(WizardPage page) {
  const int i = static_cast<int>(page);
  return i < static_cast<int>(WizardPage::Decorate) ? static_cast<WizardPage>(i + 1) : page;
}

// ---- Saver Type ------------------------------------------------------------

void ComposerState::CheckKindButton(SaverKind kind) {
  const bool pictures = kind == SaverKind::Pictures;
  if (picTypeChecked == pictures) return;
  // Set before KindClicked, so FlashChecked already answers for the new kind when the view is told
  // to read the state again.
  picTypeChecked = pictures;
  KindClicked(kind);
}

void ComposerState::EmptyPreviews() {
  if (!view_) return;
  view_->SetFlashMovie("noswf.swf");
  view_->ShowPicturePreview(nullptr);
}

// CurrentKind is compared apart from the radio button: the source list is emptied only when the
// kind really differs, since its files fit one kind alone. The rest runs on every call.
void ComposerState::KindClicked(SaverKind kind) {
  const bool pictures = kind == SaverKind::Pictures;
  if (CurrentKind != kind) {
    sourceList.Clear();
    Changed(StateAspect::SourceList);
    EmptyPreviews();
  }
  CurrentKind = kind;
  // Replaces the user's quit mode: pictures take index 0 (QuitMode value 1), Flash takes index 2
  // (value 3). Code that restores a saved quit mode has to do so after switching the kind.
  SetQuitModeIndex(pictures ? 0 : 2);
  intervalEnabled = pictures;
  showOptionsEnabled = pictures;
  maskGroupEnabled = pictures;
  removeFlashSoundEnabled = !pictures;
  Changed(StateAspect::Kind);
  Changed(StateAspect::Options);
  Changed(StateAspect::Decorate);
}

// ---- Options -----------------------------------------------------------------

void ComposerState::SetQuitModeIndex(int index) {
  constexpr int kItems = 5;
  if (index < 0) {
    quitModeIndex = -1;
  } else {
    // An index of 9 becomes 4, and CurrentQuitMode the value 5, because the enum's values run one
    // ahead of the item indexes. kItems and the enum have to change together.
    quitModeIndex = std::min(index, kItems - 1);
    CurrentQuitMode = static_cast<QuitMode>(quitModeIndex + 1);
  }
  Changed(StateAspect::Options);
}

void ComposerState::DelayTimeExit() {
  // Only a number outside the bounds is rewritten; other text stays as typed.
  std::optional<long long> v = WholeNumber(delayTimeText);
  // "90000" is rewritten as "86400". "abc" stays in the field, though DelayTimeValue reads it as
  // the minimum.
  if (v && (*v < kMinInterval || *v > kMaxInterval)) {
    delayTimeText = std::to_string(DelayTimeValue());
    Changed(StateAspect::Options);
  }
}

void ComposerState::SetDelayTime(int seconds) {
  delayTimeText = std::to_string(std::clamp(seconds, kMinInterval, kMaxInterval));
  Changed(StateAspect::Options);
}

void ComposerState::SetScreenSizePosition(int position) {
  screenSizePosition = std::clamp(position, 0, kScreenOfThisComputer);
  if (screenSizePosition == kScreenOfThisComputer) {
    // Shown with the size it stands for on this computer now.
    screenSizeLabel = kScreenOfThisComputerText;
    // When the size can't be had, the label keeps its first line only and CurrentSettings keeps
    // the width and height it had. ChosenResolution asks again at build time.
    if (const std::optional<Resolution> screen =
            primaryScreenSize ? primaryScreenSize() : std::nullopt) {
      const Resolution s = *screen;
      screenSizeLabel +=
          "\n" + std::to_string(s.width) + " x " + std::to_string(s.height) + " Pixels";
      CurrentSettings.ScreenWidth = s.width;
      CurrentSettings.ScreenHeight = s.height;
    }
  } else {
    const Resolution& r = ResolutionTable[static_cast<std::size_t>(screenSizePosition)];
    screenSizeLabel = ScreenSizeText(screenSizePosition);
    CurrentSettings.ScreenWidth = r.width;
    CurrentSettings.ScreenHeight = r.height;
  }
  Changed(StateAspect::Options);
}

Resolution ComposerState::ChosenResolution() const {
  if (screenSizePosition != kScreenOfThisComputer)
    return ResolutionTable[static_cast<std::size_t>(
        std::clamp(screenSizePosition, 0, kResolutionCount - 1))];
  const std::optional<Resolution> screen = primaryScreenSize ? primaryScreenSize() : std::nullopt;
  // A build can't go on without a size, so here an unknown, zero or negative one throws, whereas
  // SetScreenSizePosition lets a missing one pass.
  if (!screen || screen->width <= 0 || screen->height <= 0)
    throw std::runtime_error(
        "The size of this computer's screen is not known here. Choose a resolution on the "
        "Options page");
  return *screen;
}

void ComposerState::SetFitScreen(bool checked) {
  fitScreenChecked = checked;
  Changed(StateAspect::Options);
}

void ComposerState::SetPanZoom(bool checked) {
  panZoomChecked = checked;
  Changed(StateAspect::Options);
}

void ComposerState::SetShuffle(bool checked) {
  shuffleChecked = checked;
  Changed(StateAspect::Options);
}

// An index beyond the list falls back to 0 and is not moved to the nearer end, so an unknown value
// means no caption.
void ComposerState::SetCaptionModeIndex(int index) {
  captionModeIndex = index >= 0 && index <= int(CaptionMode::Both) ? index : 0;
  Changed(StateAspect::Options);
}

void ComposerState::SetCaptionPositionIndex(int index) {
  captionPositionIndex = index >= 0 && index <= int(CaptionPosition::BottomRight) ? index : 0;
  Changed(StateAspect::Options);
}

void ComposerState::SetShowOptions(const ShowOptions& o) {
  // Stored without a notice of their own, because the caption setters below announce Options for
  // all four values.
  panZoomChecked = o.PanZoom;
  shuffleChecked = o.Shuffle;
  SetCaptionModeIndex(int(o.Caption));
  SetCaptionPositionIndex(int(o.Position));
}

ShowOptions ComposerState::ChosenShowOptions() const {
  ShowOptions o;
  o.PanZoom = panZoomChecked;
  o.Shuffle = shuffleChecked;
  // The index fields are public and can be set without their setters, so they are brought into
  // range before the cast to the enum.
  o.Caption = static_cast<CaptionMode>(std::clamp(captionModeIndex, 0, int(CaptionMode::Both)));
  o.Position = static_cast<CaptionPosition>(
      std::clamp(captionPositionIndex, 0, int(CaptionPosition::BottomRight)));
  return o;
}

// ---- Build page ----------------------------------------------------------------

void ComposerState::SetOutPathText(const std::string& text) {
  outPathText = text;
  OutputFolder = outPathText;
  Changed(StateAspect::Build);
}

void ComposerState::SetOutputName(const std::string& name) {
  outputName = name;
  Changed(StateAspect::Build);
}

void ComposerState::SetOutputTypeIndex(int index) {
  outputTypeIndex = index < 0 ? -1 : std::min(index, 2);
  Changed(StateAspect::Build);
}

void ComposerState::ChooseOutputFolder() {
  std::optional<std::string> folder =
      dialogs().BrowseFolder("Please specify a directory", OutputFolder);
  if (!folder || folder->empty()) return;
  std::string f = *folder;
  // "C:\Out" becomes "C:\Out\", while a drive root such as "D:\" already ends in a backslash and
  // stays as it is.
  if (f.back() != '\\') f.push_back('\\');
  SetOutPathText(f);
}

// ---- Source list -------------------------------------------------------------------

void ComposerState::AddSourceItems() {
  OpenFileRequest request;
  request.multiSelect = true;
  request.filters = CurrentKind == SaverKind::Pictures ? kPictureFilters : kFlashFilters;
  // If the dialog returns no files, nothing is added, but the next step still selects and previews
  // the first item of a list that has any.
  AddSourcePaths(dialogs().OpenFiles(request));
  SourceAddedOrCancelled();
}

void ComposerState::AddSourceFolder() {
  std::optional<std::string> folder = dialogs().BrowseFolder(
      CurrentKind == SaverKind::Pictures ? kAddPictureFolderTitle : kAddFlashFolderTitle,
      lastSourceFolder_);
  if (!folder || folder->empty()) return;
  // Remembered before the folder is read, so the next dialog opens there even if nothing in it
  // could be added.
  lastSourceFolder_ = *folder;
  AddSourcePaths({*folder});
  SourceAddedOrCancelled();
}

void ComposerState::DropSourceItems(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  AddSourcePaths(paths);
  SourceAddedOrCancelled();
}

// A path is either a folder, which is walked, or a file, which is judged alone. What could not be
// added is collected in refused and partly and shown in a single box at the end, so one bad path
// doesn't stop the others.
void ComposerState::AddSourcePaths(const std::vector<std::string>& paths) {
  static_assert(kMaxListItems == kMaxProjectListEntries,
                "the list holds what a project file gives back");
  std::vector<RefusedFile> refused, partly;
  // Computed afresh on each call, as the list grows inside the loop. The cast to an unsigned type
  // relies on the count never exceeding kMaxListItems.
  auto room = [this] { return static_cast<std::size_t>(kMaxListItems - sourceList.Count()); };
  const SaverKind kind = CurrentKind;
  auto accepted = [kind](const std::string& p) { return SourceFileRefusal(kind, p).empty(); };
  for (const std::string& path : paths) {
    if (!DirectoryExists(path)) {
      // The file's own refusal comes before the full list, so a file of the wrong kind gets that
      // reason even when there is no room.
      std::string reason = SourceFileRefusal(kind, path);
      if (reason.empty() && room() == 0) reason = ListFullReason();
      if (reason.empty())
        sourceList.Add(path);
      else
        refused.push_back({path, std::move(reason)});
      continue;
    }
    FolderWalkLimits limits;
    // The walk may return no more files than there are free places, so the loop below can add them
    // all without another check: with 3 places left it gets at most 3.
    limits.files = room();
    FolderWalk walk = WalkFolderTree(path, accepted, limits);
    for (const std::string& f : walk.files) sourceList.Add(f);
    std::string why;
    switch (walk.stop) {
      case FolderWalk::Stop::None:
        break;
      case FolderWalk::Stop::Unread:
        why = file_rule_text::kUnreadableFolder;
        break;
      case FolderWalk::Stop::Files:
        why = ListFullReason();
        break;
      case FolderWalk::Stop::Entries:
        why = "it holds more than " + std::to_string(limits.entries) + " files and folders";
        break;
      case FolderWalk::Stop::Depth:
        why = "its folders lie more than " + std::to_string(limits.depth) + " levels deep";
        break;
    }
    // A folder that gave no file counts as refused, with the reason the walk stopped or, if it ran
    // to its end, the empty-folder text. One that gave some files but stopped early is reported as
    // partly added.
    if (walk.files.empty())
      refused.push_back({path, why.empty() ? EmptyFolderReason(kind) : why});
    else if (!why.empty())
      partly.push_back({path, why});
  }
  // Announced before the box opens, so the new items are already in the list while the user reads
  // it.
  Changed(StateAspect::SourceList);
  std::string text = NotAddedText(refused);
  for (const RefusedFile& p : partly) text += (text.empty() ? "" : "\n") + PartlyAddedText(p);
  if (!text.empty()) ShowMessage(text);
}

void ComposerState::SourceAddedOrCancelled() {
  if (sourceList.Empty()) return;
  sourceList.Select(0);
  Changed(StateAspect::SourceList);
  ShowSelectedSource();
  PreviewSource();
  // PreviewSource sets the hint only while the preview is switched on; this sets it in either
  // case.
  sourceList.hint = sourceList.SelectedPath();
  // Each add renames the output after the first item of the list, not after the file just added,
  // and replaces a name the user typed.
  SetOutputName(OutputNameFromSource(sourceList.Item(0)));
  Changed(StateAspect::SourceList);
}

void ComposerState::DeleteSourceItem() {
  const int i = sourceList.Selected();
  if (i < 0) return;
  sourceList.Delete(i);
  // The item before the deleted one is selected: deleting item 3 selects 2, and deleting item 0
  // selects the new item 0.
  sourceList.Select(std::max(i - 1, 0));
  Changed(StateAspect::SourceList);
  ShowSelectedSource();
  PreviewSource();
}

void ComposerState::ClearSourceList() {
  if (sourceList.Empty()) return;
  sourceList.Clear();
  Changed(StateAspect::SourceList);
}

void ComposerState::SelectSource(int index) {
  sourceList.Select(index);
  Changed(StateAspect::SourceList);
  ShowSelectedSource();
  PreviewSource();
}

void ComposerState::ShowSelectedSource() {
  if (sourceList.HasSelection()) ShowStatusText(sourceList.SelectedPath());
}

void ComposerState::PreviewSource() {
  if (!sourceList.HasSelection() || !previewSourceChecked) return;
  const std::string path = sourceList.SelectedPath();
  if (CurrentKind == SaverKind::Pictures) {
    if (view_) view_->SetFlashPreviewSize(0, 0);
    Bitmap picture = pictureLoader(path);
    // The view gets a pointer to a local bitmap that is gone after this block, so it has to copy
    // or draw the picture during the call.
    if (view_) view_->ShowPicturePreview(&picture);
  } else if (view_) {
    // Needed each time, because previewing a picture shrinks the Flash control to 0 x 0.
    view_->SetFlashPreviewSize(kFlashPreviewWidth, kFlashPreviewHeight);
    view_->SetFlashMovie("noswf.swf");
    view_->SetFlashMovie(programFolder_ + "\\nofile.swf");
    // The variables belong to the loaded movie, so they have to be set after SetFlashMovie.
    view_->SetFlashVariable("swfname", path);
    view_->SetFlashVariable("start", "1");
    view_->SetFlashVariable("soundVolumn", CurrentSettings.RemoveFlashSound ? "0" : "100");
  }
  sourceList.hint = path;
  Changed(StateAspect::SourceList);
}

void ComposerState::PreviewCheckClick(bool checked) {
  previewSourceChecked = checked;
  Changed(StateAspect::PreviewCheck);
  if (checked) {
    PreviewSource();
  } else if (view_) {
    view_->ShowPicturePreview(nullptr);
    view_->SetFlashMovie("noswf");
  }
}

void ComposerState::MoveListItem(FileList& list, MoveDirection direction) {
  const int i = list.Selected(), n = list.Count();
  // The list is told apart by its address; one that is not musicList is announced as the source
  // list.
  const StateAspect aspect = &list == &musicList ? StateAspect::MusicList : StateAspect::SourceList;
  switch (direction) {
    case MoveDirection::Up:
      if (i > 0) {
        list.Exchange(i, i - 1);
        list.Select(i - 1);
        Changed(aspect);
      }
      break;
    case MoveDirection::Down:
      if (i >= 0 && i < n - 1) {
        list.Exchange(i, i + 1);
        list.Select(i + 1);
        Changed(aspect);
      }
      break;
    case MoveDirection::Reverse:
      // Swaps from both ends towards the middle: with 5 items 0 and 4, then 1 and 3, and item 2
      // stays. The selected index is not moved.
      for (int k = 0; k < n / 2; ++k) {
        list.Exchange(k, n - 1 - k);
        Changed(aspect);
        PreviewSource();
      }
      // The selected place now holds another file.
      if (&list == &sourceList && n > 1) ShowSelectedSource();
      break;
  }
}

void ComposerState::ListMouseMove(const FileList& list, int index) {
  if (index >= 0 && index < list.Count()) ShowStatusText(list.Item(index));
}

// ---- Music list -------------------------------------------------------------------

void ComposerState::AddMusicItems() {
  OpenFileRequest request;
  request.multiSelect = true;
  request.filters = kMusicFilters;
  std::vector<RefusedFile> refused;
  for (const std::string& path : dialogs().OpenFiles(request)) {
    std::string reason = MusicFileRefusal(path);
    if (reason.empty())
      musicList.Add(path);
    else
      refused.push_back({path, std::move(reason)});
  }
  if (!musicList.Empty()) musicList.Select(0);
  // The list is refreshed before the box that names the refused files.
  Changed(StateAspect::MusicList);
  if (!refused.empty()) ShowMessage(NotAddedText(refused));
}

void ComposerState::DeleteMusicItem() {
  const int i = musicList.Selected();
  if (i < 0) return;
  musicList.Delete(i);
  musicList.Select(std::max(i - 1, 0));
  Changed(StateAspect::MusicList);
}

void ComposerState::ClearMusicList() {
  if (musicList.Empty()) return;
  musicList.Clear();
  Changed(StateAspect::MusicList);
}

void ComposerState::SelectMusic(int index) {
  musicList.Select(index);
  Changed(StateAspect::MusicList);
}

void ComposerState::PlayMusic() {
  if (!musicList.HasSelection()) return;
  music().Open(musicList.SelectedPath());
  music().Play();
}

void ComposerState::StopMusic() {
  if (music().Mode() == MediaPlayer::ModeValue::Playing) music().Close();
}

void ComposerState::RemoveFlashSoundClick(bool checked) {
  removeFlashSoundChecked = checked;
  // Has to be stored before PreviewSource, which reads it to choose volume "0" or "100" and
  // restarts the movie with it.
  CurrentSettings.RemoveFlashSound = checked ? 1 : 0;
  Changed(StateAspect::FlashSound);
  PreviewSource();
}

}  // namespace glimmer
