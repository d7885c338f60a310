#pragma once

#include <QString>

// Plausibility check of one e-mail address.
bool ValidaEmail(const QString &email);

// A line break, a line or paragraph separator or another control
// character: what a text that becomes a mail header must not hold, or it
// could carry extra headers to the outside sender.
bool isControlCharacter(QChar c);
bool hasControlCharacters(const QString &text);

// A file size as shown to the user: " bytes" up to 1 KiB, then Kb, Mb and
// Gb with at most two decimals.
QString FormataTamanhoArquivo(qint64 bytes);

// The file's size in bytes; -1 when it does not exist.
qint64 TamanhoArquivoBytes(const QString &arquivo);
