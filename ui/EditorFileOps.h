#pragma once

// The steps the editor writes its files with.

#include "file/InterruptibleFileOps.h"

// A signal that ends the editor during a save (SIGTERM at the end of a session,
// SIGHUP) removes the temporary file first, and the editor then ends by it, as
// the session manager expects. A FIFO is refused: the window would hang until
// some program read it.
class EditorFileOps final : public InterruptibleFileOps {
public:
    bool mayWaitForReader() const override { return false; }
};
