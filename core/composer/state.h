#pragma once
// The composer state: everything the seven wizard pages share, and the
// wizard's own algorithms (kind switch, page-change check, options, the
// source and music lists, the previews, start-up and shutdown).
//
// The window (win32/composer) owns one ComposerState. User actions become
// calls here; what the user should see comes back through ComposerView, and
// the window re-reads the state named by ComposerView::StateChanged. The
// values the window's controls show (list items, check boxes, radio items,
// edit texts, the effect tree, the frame and mask options) are fields here
// too, so that the build, project and output features work on this class
// alone and tests need no window. The project commands take their part in
// start-up and shutdown through ComposerProject.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/effect_tree.h"
#include "core/composer/decorations.h"
#include "core/composer/file_list.h"
#include "core/imaging/bitmap.h"
#include "core/package/settings.h"
#include "core/platform/platform.h"

namespace glimmer {

// The wizard pages, in tab order.
enum class WizardPage : int { SaverType, SelectFiles, Sounds, Options, Effects, Decorate, Build };
constexpr int kWizardPageCount = 7;

// Parts of the state the window shows; StateChanged names the one that moved.
enum class StateAspect {
  Kind,         // radio buttons, enabled groups, "Remove flash sound" enabled
  SourceList,   // items, selection, hint
  MusicList,    // items, selection
  Options,      // quit-mode item, interval text, track bar and label, fit to screen,
                // the show options
  Decorate,     // frame and mask options and their enabled state
  Effects,      // the effect tree: its nodes after a catalogue load, their check states
  Build,        // output folder edit, output name, output type
  Page,         // active page and the View menu's check marks
  FlashSound,   // "Remove flash sound" check box
  PreviewCheck  // the Select Files page's preview check box
};

// What the core asks of the window.
class ComposerView {
 public:
  virtual ~ComposerView() = default;
  virtual void StateChanged(StateAspect aspect) = 0;
  // The status bar's message panel, repainted at once.
  virtual void ShowStatusText(const std::string& text) = 0;
  // The picture preview; nullptr clears it.
  virtual void ShowPicturePreview(const Bitmap* picture) = 0;
  // The Flash preview control: its size (0 x 0 hides it), its movie, and
  // setting a variable of the loaded movie.
  virtual void SetFlashPreviewSize(int width, int height) = 0;
  virtual void SetFlashMovie(const std::string& movie) = 0;
  virtual void SetFlashVariable(const std::string& name, const std::string& value) = 0;
  // The standard error box (the message with its full stop added).
  virtual void ShowError(const std::string& message) = 0;
  // Start-up: RecentList is filled; the window adds its menu items.
  virtual void RecentListLoaded() = 0;
  // Start-up, last: the application-wide filter (SuppressFlashMenu).
  virtual void InstallMessageFilter() = 0;
  // After Close has discarded the state.
  virtual void Closed() = 0;
};

// The project file's part of start-up and of the close query
// (ProjectCommands, project_adapter.h).
class ComposerProject {
 public:
  virtual ~ComposerProject() = default;
  virtual void ResetProject() = 0;
  virtual void LoadRecentListFile() = 0;   // fills RecentList from its file
  virtual void WriteRecentListFile() = 0;  // RecentList back to its file
  virtual void AskToSaveChanges() = 0;
};

// The texts of the list dialogs, shared with the tests.
extern const std::vector<FileFilter> kPictureFilters;
extern const std::vector<FileFilter> kMaskFilters;
extern const std::vector<FileFilter> kFlashFilters;
extern const std::vector<FileFilter> kMusicFilters;

constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 86400;
constexpr int kFlashPreviewWidth = 167;
constexpr int kFlashPreviewHeight = 136;
constexpr const char* kFlashOnlyPicturesText = "Flash animations can not set effects.";
constexpr const char* kAddPictureFolderTitle =
    "Choose a folder: its pictures and those of its subfolders are added";
constexpr const char* kAddFlashFolderTitle =
    "Choose a folder: its Flash animations and those of its subfolders are added";

// Directions of MoveListItem.
enum class MoveDirection : int { Down = 0, Up = 1, Reverse = 9 };

// The track bar's last position, after the table: the primary monitor of the
// computer the build runs on, read when the build runs.
constexpr int kScreenOfThisComputer = kResolutionCount;
constexpr const char* kScreenOfThisComputerText = "Screen of this computer";
// "1024 x 768 Pixels" of a table position (clamped to the table).
std::string ScreenSizeText(int position);
// A spin field's text as a number: a whole number within the bounds, the
// nearer bound outside them, and the minimum for anything else.
int ReadSpinValue(const std::string& text, int minimum, int maximum);
// The output name made from a source file: its name without the folder and
// without its last four characters (sunset.jpg -> sunset, a.jpeg -> a.).
std::string OutputNameFromSource(const std::string& path);
// The application-wide filter: true (handled) for a right-button press
// addressed to the Flash preview, so its context menu never opens.
bool SuppressFlashMenu(uint32_t message, bool addressedToFlashPreview);
constexpr uint32_t kRightButtonDownMessage = 0x0204;

class ComposerState {
 public:
  struct Services {
    Dialogs& dialogs;
    MediaPlayer& music;  // mpPreMusic
    Registry& registry;
    Shell& shell;
  };
  // programFolder: composer's own folder with its trailing backslash.
  ComposerState(Services services, std::string programFolder);

  void SetView(ComposerView* view) { view_ = view; }
  // The project commands run at start-up and in the close query; none: those
  // steps are left out.
  void SetProject(ComposerProject* project) { project_ = project; }
  // Decodes a picture for the preview; LoadPicture unless a test replaces it.
  std::function<Bitmap(const std::string&)> pictureLoader;
  // The primary monitor's size, for "Screen of this computer"; nullopt (or
  // empty) where there is no screen to ask.
  std::function<std::optional<Resolution>()> primaryScreenSize;
  // The captions' dates in the user's format; empty: IsoDate.
  ShortDateFormat shortDate;
  // The resolution a build uses now: the table entry, or the primary monitor
  // at this moment. Throws with the user's message when there is no screen.
  Resolution ChosenResolution() const;

  const std::string& ProgramFolder() const { return programFolder_; }
  const std::string& Title() const { return title_; }
  Dialogs& dialogs() { return services_.dialogs; }
  MediaPlayer& music() { return services_.music; }
  Registry& registry() { return services_.registry; }
  Shell& shell() { return services_.shell; }

  // ---- The shared state ------------------------------------------------
  SaverKind CurrentKind = SaverKind::Pictures;
  QuitMode CurrentQuitMode = QuitMode::MouseMove;
  SaverSettings CurrentSettings = SaverSettings::Zero();
  std::string FramePath;
  std::string MaskPath;
  std::string OutputFolder;  // follows the text of edtOutPath
  std::string SaverPath;
  std::string InstallerPath;
  bool SaverReady = false;  // the last build that passed its checks succeeded
  uint8_t EffectPreviewIndex = 0;
  std::vector<std::string> RecentList;

  // ---- Control-held state ---------------------------------------------
  FileList sourceList;         // lbSourcefiles
  FileList musicList;          // lbMusicFiles
  bool picTypeChecked = true;  // scRdoPicType (scRdoFlaType is the other one)
  bool removeFlashSoundChecked = false;
  bool removeFlashSoundEnabled = false;
  bool previewSourceChecked = true;                   // scchkPreviewSource
  int quitModeIndex = 0;                              // RdoGpQuitMode, -1 = none
  std::string delayTimeText = "8";                    // SpnDelayTime
  bool intervalEnabled = true;                        // grpInterval
  int screenSizePosition = kDefaultResolution;        // trkbScreenSize
  std::string screenSizeLabel = "1024 x 768 Pixels";  // lblScreenSizeDisplay
  bool fitScreenChecked = true;                       // chkFitScreen
  // The show options of picture savers (" Show " group): off by default,
  // and disabled with their choices kept while Flash is chosen.
  bool panZoomChecked = false;     // chkPanZoom
  bool shuffleChecked = false;     // chkShuffle
  int captionModeIndex = 0;        // cmbCaption: none, file name, date taken, both
  int captionPositionIndex = 0;    // cmbCaptionPosition: bottom left, bottom right
  bool showOptionsEnabled = true;  // grpShow
  bool useFrameChecked = false;    // chkUseFrame
  bool useMaskChecked = false;     // chkMask
  bool maskGroupEnabled = true;    // " Image mask "
  std::string outPathText;         // edtOutPath (read-only; SetOutPathText)
  std::string outputName;          // edtOutputName
  int outputTypeIndex = 2;         // RdoGpOutType: .scr, .exe, Installer
  EffectTree effectTree;           // vttEffectsList
  // The Decorate page's options over useFrameChecked and FramePath, and over
  // useMaskChecked and MaskPath.
  DecorationOption frameOption;
  DecorationOption maskOption;

  // ---- Start and end ----------------------------------------------------
  void Startup();
  // Reads "effects.xml" from the program folder into the effect tree. A
  // missing or malformed file shows the error box and leaves the tree empty.
  void LoadEffectsCatalogue();
  // The effect tree's check states changed by a program (project load).
  void ApplyEffectSelection(const EffectSelection& selection);
  // The close query: never refuses.
  void CloseQuery();
  void Close();

  // ---- Pages --------------------------------------------------------------
  WizardPage ActivePage() const { return activePage_; }
  bool ViewChecked(WizardPage page) const { return viewChecks_[static_cast<int>(page)]; }
  // Tab click, View item, "Next" button: the page, then the page-change check.
  void ShowPage(WizardPage page);
  // The tab row's arrow keys: the page alone, without the check.
  void SetActivePage(WizardPage page);
  void PageChangeCheck();
  // The page the "Next" button of `page` shows (pages 0 to 4 have one).
  static WizardPage NextPageOf(WizardPage page);
  void NextClick(WizardPage from) { ShowPage(NextPageOf(from)); }

  // ---- Saver Type ---------------------------------------------------------
  // Checks a kind's radio button; its click handler runs only when the
  // button was not checked yet (by the user or by project load).
  void CheckKindButton(SaverKind kind);
  bool FlashChecked() const { return !picTypeChecked; }

  // ---- Options ------------------------------------------------------------
  // Sets the quit-mode item as the radio group does: below 0 selects
  // nothing and keeps CurrentQuitMode, beyond the last item takes the last.
  void SetQuitModeIndex(int index);
  // SpnDelayTime: its text as typed, its value as read, losing the focus.
  void SetDelayTimeText(const std::string& text) { delayTimeText = text; }
  int DelayTimeValue() const { return ReadSpinValue(delayTimeText, kMinInterval, kMaxInterval); }
  void DelayTimeExit();
  void SetDelayTime(int seconds);
  // trkbScreenSizeChange: a table position or kScreenOfThisComputer.
  void SetScreenSizePosition(int position);
  void SetFitScreen(bool checked);
  // The show options; an index outside its list reads as its first item
  // (no caption, bottom left).
  void SetPanZoom(bool checked);
  void SetShuffle(bool checked);
  void SetCaptionModeIndex(int index);
  void SetCaptionPositionIndex(int index);
  void SetShowOptions(const ShowOptions& options);
  // The choices as the package keeps them, without the caption strings.
  ShowOptions ChosenShowOptions() const;
  // The position means something only with a caption.
  bool CaptionPositionEnabled() const { return showOptionsEnabled && captionModeIndex != 0; }

  // ---- Build page -----------------------------------------------------------
  // edtOutPath's text; OutputFolder follows it (edtOutPathChange).
  void SetOutPathText(const std::string& text);
  void SetOutputName(const std::string& name);
  // Within the group's three items, by the radio group's rule.
  void SetOutputTypeIndex(int index);
  // SpeedButton8: the folder browser; the chosen folder with a backslash.
  void ChooseOutputFolder();

  // ---- Source list (Select Files) ---------------------------------------------
  void AddSourceItems();  // scButton1
  // "Add folder...": the folder dialog, then the folder as AddSourcePaths
  // takes it. A cancelled dialog changes nothing.
  void AddSourceFolder();
  // Files and folders dropped on the list, as AddSourcePaths takes them.
  void DropSourceItems(const std::vector<std::string>& paths);
  void DeleteSourceItem();       // scButton2
  void ClearSourceList();        // scButton3
  void SelectSource(int index);  // a click on the list: select, then PreviewSource
  void PreviewSource();
  void PreviewCheckClick(bool checked);  // scchkPreviewSource
  void MoveListItem(FileList& list, MoveDirection direction);
  // The mouse over item `index` of a list (-1 or past the end: none).
  void ListMouseMove(const FileList& list, int index);

  // ---- Music list (Sounds) ----------------------------------------------------
  void AddMusicItems();    // scButton5
  void DeleteMusicItem();  // scButton6
  void ClearMusicList();   // scButton4
  void SelectMusic(int index);
  void PlayMusic();  // SpeedButton6
  void StopMusic();  // SpeedButton7: closes the device only while it plays
  void RemoveFlashSoundClick(bool checked);

  // ---- Help menu --------------------------------------------------------------
  // "&Help": the document named by "helppath" under "SoftWare\Quillmere\",
  // opened maximised; a missing key is created, a missing value or a failing
  // shell shows nothing.
  void HelpClick();
  // "&Online update": the product's page; a failing shell shows nothing.
  // Without a configured address (a setting of the product's build) there
  // is no page to open, and the item is disabled.
  void OnlineUpdateClick();
  bool OnlineUpdateEnabled() const { return !onlineUpdateAddress.empty(); }
  std::string onlineUpdateAddress;

  // ---- The default output folder ------------------------------------------
  // composer's own folder when it can be written (a copy unpacked anywhere),
  // else "Glimmerdeck" in the user's Documents folder (an installation under
  // Program Files). Start-up and a project without "OutPath" use it.
  std::string DefaultOutputFolder() const;
  std::string documentsFolder;  // the user's Documents folder, with its separator
  // Whether a file can be made in a folder; a probe file unless a test replaces it.
  std::function<bool(const std::string&)> folderWritable;

  void ShowStatusText(const std::string& text);
  void ShowMessage(const std::string& text);  // the plain message box

 private:
  void Changed(StateAspect aspect);
  void KindClicked(SaverKind kind);
  void EmptyPreviews();
  void SourceAddedOrCancelled();
  // One add: every file that passes the source rules, and for a folder every
  // such file in it and its subfolders (WalkFolderTree's order), up to the
  // list's limit; then one box for what was not added.
  void AddSourcePaths(const std::vector<std::string>& paths);
  // The status bar names the selected source item.
  void ShowSelectedSource();

  Services services_;
  std::string programFolder_;
  std::string title_ = "Glimmerdeck";
  ComposerView* view_ = nullptr;
  ComposerProject* project_ = nullptr;
  std::string lastSourceFolder_;  // where the folder dialog opens
  WizardPage activePage_ = WizardPage::SaverType;
  std::array<bool, kWizardPageCount> viewChecks_{{true, false, false, false, false, false, false}};
};

}  // namespace glimmer
