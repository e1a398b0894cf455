"""Prints one value of a .reg export (UTF-8 text on stdin) as reg_get shows it:
strings unescaped, binary as hex pairs, dwords in decimal. Exit 1 when absent."""
import re
import sys


def unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == "\\" and i + 1 < len(s):
            out.append(s[i + 1])
            i += 2
        else:
            out.append(s[i])
            i += 1
    return "".join(out)


def main():
    name = sys.argv[1].lower()
    text = sys.stdin.read().replace("\\\n  ", "")
    for line in text.splitlines():
        m = re.match(r'^"((?:[^"\\]|\\.)*)"=(.*)$', line)
        if not m or unescape(m.group(1)).lower() != name:
            continue
        v = m.group(2)
        if v.startswith('"'):
            print(unescape(v[1:-1]))
        elif v.startswith("hex:"):
            print(v[4:].replace(",", ""))
        elif v.startswith("dword:"):
            print(int(v[6:], 16))
        else:
            print(v)
        return 0
    return 1


sys.exit(main())
