#pragma once

// "vexilpad-cli render FILE.chs -o OUT.svg|OUT.png [--text TEXT] [--scale N]";
// returns the exit status. Needs Qt's painter and fonts, not a display.
int RunRender(int argc, char** argv);
