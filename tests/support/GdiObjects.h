// Counts this process's live GDI objects, where GetGuiResources cannot (it returns 0 under Wine).
#pragma once

// Wine accepts a GDI handle with its upper word cleared, so probing every low value finds each
// live object once (under 16 ms).
int LiveGdiObjects();
