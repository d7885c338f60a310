#pragma once

// Small routines that every screen uses to ask the database for something,
// and the text and control helpers that run no SQL.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QWidget;
typedef struct pg_conn PGconn;

namespace plat {
class Database;
class Query;
} // namespace plat

// The database every statement of the library runs on.
inline const QString DATA_BASE = QStringLiteral("Data_Base");

// The program named as the creator of the library's PDF files.
inline const QString PDF_CREATOR = QStringLiteral("DORVA - Sistemas Corporativos");

// A query on "Data_Base", for the routines' own short-lived statements. The
// routines that take a database (Banco) run on that one instead, for a
// library that works on a connection of its own.
std::unique_ptr<plat::Query> newQuery(const QStringList &sql = {}, plat::Database *Banco = nullptr);

QString UsuarioBanco(plat::Database *Banco = nullptr);
QVariant EmpresaAtual(plat::Database *Banco = nullptr);
QDateTime DataHoraServidor(plat::Database *Banco = nullptr);
QVariant ValorConfiguracao(const QString &Coluna);
QVariant BuscaDescricao(const QString &Tabela, const QString &Campo, const QString &CampoChave,
                        const QString &Filtro, const QVariant &Chave);
// Every failure reads "Sequence <name> não existe!".
double ProximoSequencial(const QString &Sequencia);
// The next value of the sequence (its name trimmed); a failure is the
// database's own error.
double readNextSequence(const QString &Sequencia, plat::Database *Banco = nullptr);
// The statement both read the next value with: the sequence named by the
// parameter :sequencia, the value as SEQUENCIAL.
QString nextSequenceSql();
// ProximoSequencial's failure, for a caller that reads the sequence among
// other statements.
[[noreturn]] void throwSequenceMissing(const QString &Sequencia);
QString NomeEmpresa(double Codigo);
// The current company's logo; a null image when there is none or it fails.
QImage LogotipoEmpresa();
int EntidadeAtiva(double IdEntidade);
// EntidadeAtiva of the supplier's entity, read in one statement; 0 when the
// supplier or its entity is not found.
int supplierEntityActive(const QVariant &supplier);
plat::Query *AbreConsulta(std::unique_ptr<plat::Query> &Query, const QString &SQL);
// Both wait in a pipeline open on "Data_Base" (plat::Pipeline), to travel
// with the statement that reads the list.
void LimpaClausulaIn(int Chave);
void InsereClausulaIn(int Chave, const QVariant &Dado);
void GravaLogAuditoria(QString &Log, const QString &Acao, const QString &Form);
// The audit entry written whatever the audit switch, the user or the
// list windows say, inside the caller's transaction (no commit of its own),
// for changes that must never go unrecorded.
void writeAuditEntry(const QString &log, const QString &action, const QString &form);
bool VerificaPermissao(const QString &Acao, const QString &Form);

// The audit log writes only once a list window has been created.
void enableAuditLog();
bool auditLogEnabled();
void ResetLogAuditoria(); // back to the state at load

// Reads the connection user's rights: true means denied.
struct Rights {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
Rights loadRights(plat::Database *Banco = nullptr);

// Reads the host's hand-over rows as NAME=VALUE lines and deletes them.
void LeParametrosSessao(QString &Texto);

// The routines that run no SQL.
QString SubstituiTexto(const QString &Texto, const QString &De, const QString &Para);
void AtivaTrechoSQL(plat::Query &Query, const QStringList &Nomes, bool Ativar);
QString AtivaTrechoSQL(const QString &Texto, const QStringList &Nomes, bool Ativar);
void HabilitaControles(QWidget *Container, bool Habilita);
bool RegistroAlterado(const plat::Query *DataSet);
QVariant Iif(const QVariant &Cond, const QVariant &SeVerdade, const QVariant &SeFalso);
