#pragma once

#include <QVariant>

// A file attached to notifications. idEntidade 0 sends it to every
// recipient, any other id only to the recipient of that entity.
class TAnexo {
public:
    QVariant nomeArquivo;    // without folder; the key in attachment lists
    QVariant caminhoArquivo; // the full path, read when the mail is queued
    QVariant tamanhoArquivo; // the size as displayed
    QVariant idEntidade = 0;
};
