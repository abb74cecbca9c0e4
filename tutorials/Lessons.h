#pragma once
// Every lesson the mission set-up can attach.

#include "tutorials/AllControlsTutorial.h"
#include "tutorials/AltitudeTutorial.h"
#include "tutorials/CrashTutorial.h"
#include "tutorials/LandingTutorial.h"
#include "tutorials/SpeedMultiplierTutorial.h"
#include "tutorials/TakeOffTutorial.h"
