// The one application object, constructed before the entry point runs.
#include "app/CGrelkApp.h"

CGrelkApp theApp;
