// The program's version, in one place for the version resource and the About box.
#pragma once

#define GRELK_VERSION_BINARY 1, 0, 0, 1
#define GRELK_VERSION_TEXT "1.0.0.1"
