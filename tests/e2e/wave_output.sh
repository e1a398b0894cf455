#!/usr/bin/env bash
# The wave output that movie sound plays through, beside the MCI music:
# wavehead.exe plays a tone through waveOut while MCI plays a WAV file, and
# neither stops the other (both play at once, the tone plays on after the
# music stops, and the music starts again beside the tone). The tone is the
# unit tests' MP3 fixture, so the cross-built libmpg123 decodes it on Windows.
. "$(dirname "$0")/lib.sh"
e2e_start
cp "$E2E_BIN/wavehead.exe" "$C_DRIVE/"
cp "$E2E_ROOT/tests/unit/swf/sound/data/tone1k_22050_mono.mp3" "$C_DRIVE/tone.mp3"
# Ten seconds of a 220 Hz tone as the music.
python3 - "$C_DRIVE/music.wav" <<'PY'
import math, struct, sys, wave
w = wave.open(sys.argv[1], "wb")
w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
w.writeframes(b"".join(struct.pack("<h", int(6000 * math.sin(2 * math.pi * 220 * i / 22050)))
                       for i in range(22050 * 10)))
w.close()
PY
wine_run 200 'C:\wavehead.exe' 'C:\music.wav' 'C:\tone.mp3' >"$E2E_DIR/wave.txt"
report=$(tr -d '\r' <"$E2E_DIR/wave.txt")
echo "$report"
grep -qx 'mp3 frames=12672 rate=22050 channels=1' <<<"$report" ||
  fail "the MP3 tone did not decode to its 22 frames of 576 samples"
grep -qx 'wave open=1 block=1102' <<<"$report" || fail "the wave output did not open with 25 ms blocks"
grep -qx 'both playing=1' <<<"$report" || fail "the tone and the music never played at once"
grep -qx 'wave after music stop=1' <<<"$report" || fail "the tone stopped with the music"
grep -qx 'music again with wave=1' <<<"$report" || fail "the music did not start again beside the tone"
grep -qx 'wave closed=1' <<<"$report" || fail "the wave output did not close"
[ "$WINE_RC" = 0 ] || fail "wavehead exited $WINE_RC"

# What reaches the sound card: ALSA's file plugin keeps it as a WAV file.
# The tone is there at 44.1 kHz stereo, 1 kHz on both sides, at the
# amplitude it was made with.
cap="$E2E_DIR/captured.wav"
printf 'pcm.!default { type file slave.pcm "null" file "%s" format "wav" }\nctl.!default { type hw card 0 }\n' \
  "$cap" >"$HOME/.asoundrc"
wine_run 60 'C:\wavehead.exe' --tone 'C:\tone.mp3' 1500 >"$E2E_DIR/tone.txt"
[ "$WINE_RC" = 0 ] || fail "wavehead --tone exited $WINE_RC: $(cat "$E2E_DIR/tone.txt")"
[ -s "$cap" ] || fail "nothing reached the sound card"
check=$(python3 - "$cap" <<'PY'
import struct, sys, wave
w = wave.open(sys.argv[1])
ch, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
n = min(w.getnframes(), 40000)
raw = w.readframes(n)
s = struct.unpack("<%dh" % (len(raw) // 2), raw)
left, right = s[0::2], s[1::2]
# Rising zero crossings past the decoder's start-up, within the first loop.
xs = [i for i in range(2000, 24000) if left[i - 1] < 0 <= left[i]]
freq = (len(xs) - 1) * rate / (xs[-1] - xs[0]) if len(xs) > 1 else 0
peak = max(left[2000:24000])
same = all(left[i] == right[i] for i in range(len(right)))
print("format=%d/%d/%d freq=%.0f peak=%d same=%d" % (ch, width * 8, rate, freq, peak, same))
ok = ch == 2 and width == 2 and rate == 44100 and abs(freq - 1000) < 10 and 10000 < peak < 14000 and same
sys.exit(0 if ok else 1)
PY
) || fail "the captured sound is not the tone: $check"
echo "captured: $check"
echo "ok"
