#pragma once

#include "app/Error.h"

// What the data layer throws once the server ended the session, for the
// tests that have no server to end it.
class LostConnectionError : public plat::Error {
public:
    LostConnectionError() : plat::Error(QStringLiteral("server closed the connection")) {}
    bool connectionLost() const override { return true; }
};
