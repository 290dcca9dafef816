// VSTGUI stand-in: everything at once.
#pragma once

#include "vstgui/ccontrol.h"
#include "vstgui/cdrawcontext.h"
#include "vstgui/cframe.h"
#include "vstgui/cknob.h"
#include "vstgui/cpoint.h"
#include "vstgui/crect.h"
#include "vstgui/cview.h"
#include "vstgui/cviewcontainer.h"
#include "vstgui/cvstguitimer.h"
#include "vstgui/gdiplusglobals.h"
#include "vstgui/vstguibase.h"
#include "vstgui/vstguieditorinterface.h"
