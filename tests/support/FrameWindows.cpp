// Four etched-frame statics in a popup window of the dialog's client size.
#include "support/FrameWindows.h"

#include "harness/DialogLayout.h"

FrameWindows::FrameWindows()
{
    using namespace DialogLayout;
    m_hPopup = CreateWindowExW(0, L"STATIC", L"frames", WS_POPUP | WS_VISIBLE, 0, 0, kClientWidth,
                               kClientHeight, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < kDemoFrames; ++i)
    {
        const Frame& f = kFrames[i];
        // Without WS_BORDER the client area is the whole control, as with the dialog's frames.
        frames[i].Attach(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME,
                                         f.x, f.y, f.width, f.height, m_hPopup, nullptr, nullptr,
                                         nullptr));
    }
    UpdateWindow(m_hPopup);
}

FrameWindows::~FrameWindows()
{
    DestroyWindow(m_hPopup);
}
