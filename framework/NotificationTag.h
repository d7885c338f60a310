#pragma once

#include <QVariant>

// A template variable of a notification: every occurrence of variavel in
// subject and message becomes valor.
class TTag {
public:
    TTag() = default;
    TTag(const QVariant &variavel, const QVariant &valor) : variavel(variavel), valor(valor) {}

    QVariant variavel;
    QVariant valor;
};
