#pragma once

namespace plat {

// The answer a modal window or a message box gives its caller. Plain
// integers on purpose: callers pass them around as "a modal result".
enum ModalResult : int {
    mrNone = 0,
    mrOk,
    mrCancel,
    mrAbort,
    mrRetry,
    mrIgnore,
    mrYes,
    mrNo,
    mrAll,
    mrNoToAll,
    mrYesToAll,
    mrClose
};

} // namespace plat
