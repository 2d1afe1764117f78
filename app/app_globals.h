// Frame globals as the frame itself sees them: the process switch state
// (app/process.h) and the frame and screen values every layer reads
// (util/frame_values.h). Only app/ and the hosts include this.
#pragma once
#include "app/process.h"
#include "util/frame_values.h"
