// The sixfold executable: the desktop and headless host lives in the library.
#include "platform/desktop/desktop_host.h"

int main(int argc, char** argv) { return RunDesktop(argc, argv); }
