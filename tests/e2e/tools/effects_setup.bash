# Shared by the Effects and Decorate page tests: composer and its skin in C:\Glimmer with
# the frames and masks, a small catalogue of our own (so the tree's rows are
# where the tests expect them) and two pictures; and a way to close composer.

# Closes composer by its caption's close button, answering "No" when it
# asks to save the project.
close_composer() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  # The frame's show animation moves the window: aim once it stands still.
  wait_focus "$1" || true
  settle
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + WIDTH - 14)) $((Y + 11)) click 1
  local ask
  if ask=$(wait_window '^Save\?$' 60); then
    wait_focus "$ask" || true
    xdotool key n || true
  else
    shot "$E2E_OUT/closing.png"
  fi
  wine_wait 10
}

G="$C_DRIVE/Glimmer"
mkdir -p "$G/pics"
cp "$E2E_BIN/composer.exe" "$E2E_ROOT/data/swing.mskn" "$G/"
cp -r "$E2E_ROOT/data/Frames" "$E2E_ROOT/data/Masks" "$G/"
cat >"$G/effects.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<effects>
  <group name="Wipes">
    <effect name="Wipe right" effect_id="1"/>
    <effect name="Wipe left" effect_id="2"/>
    <effect name="Wipe down" effect_id="3"/>
  </group>
  <group name="Empty">
  </group>
</effects>
XML
convert -size 400x300 gradient:'#ff3030-#3030ff' "$G/pics/a.jpg"
convert -size 400x300 xc:'#20a040' -fill white -draw 'circle 200,150 200,60' "$G/pics/b.jpg"
