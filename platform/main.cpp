// The sixfold executable: the desktop window, or the headless run with
// --headless, over the shared command-line program.
#include "platform/desktop/desktop_host.h"
#include "platform/headless/headless_host.h"
#include "platform/host/host_main.h"

int main(int argc, char** argv) { return HostMain(argc, argv, {RunWindow, RunHeadless}); }
