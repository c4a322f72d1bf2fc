#pragma once
// The headset platform: the stereo camera rig with its lens correction, head
// tracking, the stereo UI root with gaze input, the viewer's profile, the
// calibration steps and the start-up logo.

#include "platform/vr/gaze_dwell.h"
#include "platform/vr/gaze_input.h"
#include "platform/vr/head_tracker.h"
#include "platform/vr/headset_calibration.h"
#include "platform/vr/lens.h"
#include "platform/vr/lens_correction.h"
#include "platform/vr/orientation_filter.h"
#include "platform/vr/startup_logo.h"
#include "platform/vr/stereo_rig.h"
#include "platform/vr/stereo_ui_root.h"
#include "platform/vr/viewer_profile.h"
