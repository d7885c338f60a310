#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

// A requisition's attached files on the workstation's side: storing a
// chosen file and writing one out to be viewed.
namespace AnexoSolicitacao {

// Stores the file at path as a new attachment of the requisition (year,
// number): its name without the folder and its whole content, sent to the
// suppliers, by the database user, dated by the server. One INSERT on
// Data_Base; its errors propagate.
void Insere(const QVariant &ano, const QVariant &numero, const QString &path);

// The base name an attachment is written under: no folder, no control or
// reserved characters, no leading dots or blanks; "anexo" when nothing is
// left.
QString NomeLimpo(const QString &nome);

// Types a desktop runs instead of showing (programs, scripts, shortcuts,
// installers); such attachments are never opened.
bool TipoExecutavel(const QString &nome);

// The user's own folder for attachments being viewed, readable by the
// user alone; created on first use. Throws when it cannot be had safely.
QString PastaTemporaria();

// Writes the attachment into the user's folder under its cleaned name,
// replacing a file of that name, and has the desktop open it. An
// executable type is refused with an error box; nothing is written then.
// Returns the file written (empty when refused).
QString Abre(const QString &nome, const QByteArray &conteudo);

// How a written attachment is handed to the desktop; tests put their own
// (an empty one puts the desktop's back).
using Abridor = std::function<bool(const QString &path)>;
void DefineAbridor(Abridor abridor);

} // namespace AnexoSolicitacao
