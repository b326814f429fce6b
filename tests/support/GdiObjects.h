// Counts this process's live GDI objects.
#pragma once

// GetGuiResources' count where the system keeps one. Wine 8 returns 0 there; under Wine the
// count comes from probing every handle value below 0x10000 instead, which finds each live
// object once because Wine accepts a handle with its upper word cleared (Windows does not, so
// the probe is never used there). A process with a window or a DC always has some objects:
// callers treat a count of 0 as a broken counter, not as a clean slate.
int LiveGdiObjects();
