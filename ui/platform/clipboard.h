// The clipboard with named formats. It is one process-wide resource: OpenClipboard
// fails while another thread holds it open, and what was put on it is published to the
// desktop when the holder closes it. Callable from any thread.
#pragma once

#include <cstddef>

#include "ui/base/win_types.h"

namespace Nimbo {

// The format number of a name (0xC000 and up); the same name, in any letter case,
// gives the same number. 0 for an empty name.
UINT RegisterClipboardFormatW(const wchar_t* name);
// The name of a registered format into `buffer` (terminated); answers its length, 0
// for an unknown or standard format.
int GetClipboardFormatNameW(UINT format, wchar_t* buffer, int size);

// `owner` may be null. Fails with ERROR_ACCESS_DENIED while another thread has it open.
BOOL OpenClipboard(HWND owner);
// Removes every format; the clipboard must be open on this thread.
BOOL EmptyClipboard();
// Puts a copy of `size` bytes on the clipboard under `format` (a CF_* value or a
// registered format), replacing that format's earlier data. The clipboard must be
// open on this thread.
BOOL SetClipboardData(UINT format, const void* bytes, size_t size);
// Publishes the changes to the desktop and lets other threads open the clipboard;
// false when the desktop refused them (the clipboard is closed either way).
BOOL CloseClipboard();

// Hands the published contents to the desktop's clipboard manager, where one runs, so that
// a paste still works after the process has ended (OleFlushClipboard's role). Call on the
// window thread before leaving; it waits a moment for the manager.
void FlushClipboard();

}  // namespace Nimbo
