// Definitions of the process switch globals with their start values.
#include "app/process.h"

IProcess* g_Proc = nullptr;
int g_ProcState = 0;
int NextState = -1;
int g_OldProcState = -1;
bool g_ExitSet = false;
