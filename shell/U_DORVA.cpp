/*
 * Wraps the library's short database reads and writes in free functions, each of which builds a
 * throwaway plat::Query through newQuery and binds its parameters. Each then either reads the
 * first column of the first row through firstValue or executes or queues its statement. Queries
 * run on the "Data_Base" connection unless a Banco is passed. The CLAUSULA_IN helpers only queue
 * their statements, so they run with a later statement. A file-level flag, g_logAuditoria, starts
 * false and is set by enableAuditLog and cleared by ResetLogAuditoria; GravaLogAuditoria reads it
 * before writing an audit entry.
 */
#include "U_DORVA.h"

#include "app/Error.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "data/ValueText.h"
#include "dialect/Dialect.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <charconv>

namespace {
// Audit switch shared by the enable, query and reset routines; GravaLogAuditoria writes nothing
// while it is false.
bool g_logAuditoria = false;

// Opens the query and returns column 0 of the first row only. A result with no rows gives an
// invalid QVariant, which isNull reports as null, so callers that map null to a default also cover
// "not found".
QVariant firstValue(plat::Query &query) {
    query.open();
    if (query.isEmpty())
        return {};
    return query.field(0).value();
}
} // namespace

// Ownership passes to the caller. A null Banco binds by name to DATA_BASE instead of to a Database
// object, so the query uses whatever database is registered under that name.
std::unique_ptr<plat::Query> newQuery(const QStringList &sql, plat::Database *Banco) {
    auto query = std::make_unique<plat::Query>();
    if (Banco)
        query->setDatabase(Banco);
    else
        query->setDatabaseName(DATA_BASE);
    query->sql() = sql;
    return query;
}

QString UsuarioBanco(plat::Database *Banco) {
    auto q =
        newQuery({QStringLiteral("select %1 \"USER\" from dual").arg(plat::dialect::user)}, Banco);
    return firstValue(*q).toString();
}

QVariant EmpresaAtual(plat::Database *Banco) {
    auto q = newQuery({QStringLiteral("select PKG_DORVA.Get_Empresa() EMPRESA from dual")}, Banco);
    const QVariant value = firstValue(*q);
    // A missing row or a NULL gives 0; otherwise the value goes through toInt, so a numeric 7
    // gives QVariant(7).
    return value.isNull() ? QVariant(0) : QVariant(value.toInt());
}

QDateTime DataHoraServidor(plat::Database *Banco) {
    // "Data" is quoted so the column keeps exactly the name that fieldByName asks for below.
    auto q = newQuery({QStringLiteral("SELECT %1 \"Data\" FROM DUAL").arg(plat::dialect::sysdate)},
                      Banco);
    q->open();
    return q->fieldByName(QStringLiteral("Data")).asDateTime();
}

QVariant ValorConfiguracao(const QString &Coluna) {
    auto q =
        newQuery({QStringLiteral("SELECT ") + Coluna + QStringLiteral(" FROM DORVA.CONFIG_DORVA")});
    // Coluna is pasted into the statement text, not bound, so it must be a column name or
    // expression of CONFIG_DORVA.
    return firstValue(*q);
}

QVariant BuscaDescricao(const QString &Tabela, const QString &Campo, const QString &CampoChave,
                        const QString &Filtro, const QVariant &Chave) {
    // Tabela, Campo and CampoChave are concatenated into the SQL; only the key travels as the
    // parameter :1. With Filtro "ATIVO = 1" the statement gets a second line, "AND (ATIVO = 1)".
    auto q = newQuery({QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabela +
                       QStringLiteral(" WHERE ") + CampoChave + QStringLiteral(" = :1")});
    if (!Filtro.isEmpty())
        q->sql() << QStringLiteral("AND (") + Filtro + QStringLiteral(")");
    // An empty key finds nothing: the product's database reads '' as NULL.
    const QString key = Chave.isNull() ? QString() : Chave.toString();
    if (key.isEmpty())
        q->paramByName(QStringLiteral("1")).clear();
    else
        q->paramByName(QStringLiteral("1")).setAsString(key);
    return firstValue(*q);
}

QString nextSequenceSql() {
    return QStringLiteral("SELECT %1 SEQUENCIAL FROM DUAL")
        .arg(plat::dialect::nextval(QStringLiteral("sequencia")));
}

double readNextSequence(const QString &Sequencia, plat::Database *Banco) {
    auto q = newQuery({nextSequenceSql()}, Banco);
    // The name is trimmed, so " SEQ_X " and "SEQ_X" name the same sequence. It is bound, not
    // pasted, into the nextval call that nextSequenceSql builds.
    q->paramByName(QStringLiteral("sequencia")).setAsString(Sequencia.trimmed());
    q->open();
    return q->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
}

void throwSequenceMissing(const QString &Sequencia) {
    throw plat::Error(QStringLiteral("Sequence ") + Sequencia.trimmed() +
                      QStringLiteral(" não existe!"));
}

double ProximoSequencial(const QString &Sequencia) {
    try {
        return readNextSequence(Sequencia);
    } catch (const std::exception &e) {
        // Each error goes to plat::rethrowIfConnectionLost first. Whatever that lets through is
        // reported as a missing sequence, whatever its real cause.
        plat::rethrowIfConnectionLost(e);
        // throwSequenceMissing never returns, which is why nothing follows the catch.
        throwSequenceMissing(Sequencia);
    }
}

QString NomeEmpresa(double Codigo) {
    // Zero or any negative code means all companies and runs no query.
    if (Codigo <= 0)
        return QStringLiteral("<Todas>");
    auto q = newQuery({QStringLiteral(
        "select RAZAO_SOCIAL NOME from DORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q->paramByName(QStringLiteral("empresa")).setAsFloat(Codigo);
    QString name = firstValue(*q).toString();
    // Only a to z: accented letters stay as stored.
    for (QChar &c : name)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return name;
}

QImage LogotipoEmpresa() {
    // Any std::exception from the query is swallowed and gives a null image. QImage::fromData also
    // yields a null image when the bytes are not a readable image.
    try {
        auto q = newQuery({QStringLiteral("SELECT LOGOTIPO FROM DORVA_FIS.EMPRESA"),
                           QStringLiteral(" WHERE CODIGO_EMPRESA = PKG_DORVA.GET_EMPRESA()")});
        const QVariant value = firstValue(*q);
        if (value.isNull())
            return {};
        return QImage::fromData(value.toByteArray());
    } catch (const std::exception &) {
        return {};
    }
}

int EntidadeAtiva(double IdEntidade) {
    auto q =
        newQuery({QStringLiteral(" select ativa "), QStringLiteral("   from dorva_ven.entidade "),
                  QStringLiteral("  where id_entidade = :id_entidade ")});
    q->paramByName(QStringLiteral("id_entidade")).setAsFloat(IdEntidade);
    const QVariant value = firstValue(*q);
    // A NULL ativa and a missing row both give 0.
    return value.isNull() ? 0 : value.toInt();
}

int supplierEntityActive(const QVariant &supplier) {
    auto q =
        newQuery({QStringLiteral("SELECT E.ATIVA FROM DORVA_MAT.FORNECEDOR F"),
                  QStringLiteral("  JOIN DORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE"),
                  QStringLiteral(" WHERE F.CODIGO_FORNECEDOR = :codigo_fornecedor")});
    q->paramByName(QStringLiteral("codigo_fornecedor")).setValue(supplier);
    const QVariant value = firstValue(*q);
    // 0 covers an unknown supplier, a supplier whose entity the inner join does not find, and a
    // NULL ATIVA.
    return value.isNull() ? 0 : value.toInt();
}

plat::Query *AbreConsulta(std::unique_ptr<plat::Query> &Query, const QString &SQL) {
    // The assignment destroys any query the caller's pointer held before. The raw pointer returned
    // stays valid only while that unique_ptr keeps the query.
    Query = newQuery({SQL});
    Query->open();
    return Query.get();
}

void LimpaClausulaIn(int Chave) {
    auto q = newQuery({QStringLiteral("DELETE FROM DORVA.CLAUSULA_IN WHERE CHAVE = :Chave")});
    q->paramByName(QStringLiteral("Chave")).setAsInteger(Chave);
    // Inside a pipeline it travels with the statement that reads the list.
    q->queueSQL();
}

namespace {
// Picks the CLAUSULA_IN column for the value's type and returns the value's text. The column
// string also closes the INSERT's column list with ")". 64-bit integers, booleans and any unlisted
// type reach default and throw.
QString textForClausulaIn(const QVariant &dado, QString &column) {
    switch (dado.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::UChar:
    case QMetaType::SChar:
        column = QStringLiteral("NUMERO ) ");
        // toLongLong holds every listed integer type, unsigned int included, without overflow.
        return QString::number(dado.toLongLong());
    case QMetaType::Float: {
        // The shortest text that reads back as the same single-precision
        // number (0.1f as "0.1", not as the double it widens to).
        column = QStringLiteral("NUMERO ) ");
        char buffer[64];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, dado.toFloat(), std::chars_format::fixed)
                .ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    case QMetaType::Double:
        // The C form of the number (the server cannot read a decimal comma),
        // shortest and exact: 0.1 as "0.1", so that "= 0.1" finds it.
        column = QStringLiteral("NUMERO ) ");
        return plat::valuetext::numberText(dado.toDouble());
    case QMetaType::QDate:
        column = QStringLiteral("DATA )");
        return dado.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        column = QStringLiteral("DATA )");
        const QDateTime dt = dado.toDateTime();
        // A time of exactly midnight is written as a bare date, the same text a QDate gives. Any
        // other time, even one second past midnight, adds HH:mm:ss.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        column = QStringLiteral("CARACTER ) ");
        return dado.toString();
    default:
        throw plat::Error(QStringLiteral("Tipo de dado inválido!"));
    }
}
} // namespace

void InsereClausulaIn(int Chave, const QVariant &Dado) {
    // A null of any type but QString is refused. A null QString passes and goes on as its toString
    // text.
    if (Dado.isNull() && Dado.typeId() != QMetaType::QString)
        throw plat::Error(QStringLiteral("Tipo de dado inválido!"));
    QString column;
    const QString text = textForClausulaIn(Dado, column);
    // For an int the statement reads "INSERT INTO DORVA.CLAUSULA_IN ( CHAVE , " then "NUMERO ) "
    // then "VALUES ( :CHAVE , :DADOS )". The value is always bound as a string, whatever column it
    // goes to.
    auto q = newQuery({QStringLiteral("INSERT INTO DORVA.CLAUSULA_IN ( CHAVE , "), column,
                       QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q->paramByName(QStringLiteral("CHAVE")).setAsInteger(Chave);
    q->paramByName(QStringLiteral("DADOS")).setAsString(text);
    q->queueSQL();
}

void enableAuditLog() {
    g_logAuditoria = true;
}
bool auditLogEnabled() {
    return g_logAuditoria;
}
void ResetLogAuditoria() {
    g_logAuditoria = false;
}

void GravaLogAuditoria(QString &Log, const QString &Acao, const QString &Form) {
    const QVariant ativa = ValorConfiguracao(QStringLiteral("ativa_log_auditoria"));
    // Returns early unless the configuration column holds a non-null value equal to 0. It then
    // skips the DORVA user and finally checks the in-memory switch. Each of the first two checks
    // runs a query.
    if (ativa.isNull() || ativa.toDouble() != 0)
        return;
    if (UsuarioBanco() == QLatin1String("DORVA"))
        return;
    if (!g_logAuditoria)
        return;
    // The server routine swallows its own errors; like the product's
    // block, the log then commits the whole connection.
    writeAuditEntry(Log, Acao, Form);
    plat::Database *db = plat::Database::find(DATA_BASE);
    if (db && db->inTransaction())
        db->commit();
}

void writeAuditEntry(const QString &log, const QString &action, const QString &form) {
    // The server function is called through SELECT but run with execSQL, so its result is never
    // read.
    auto q = newQuery({QStringLiteral("SELECT dorva.grava_log_auditoria(:form, :action, :log)")});
    q->paramByName(QStringLiteral("form")).setAsString(form);
    q->paramByName(QStringLiteral("action")).setAsString(action);
    q->paramByName(QStringLiteral("log")).setAsString(log);
    q->execSQL();
}

bool VerificaPermissao(const QString &, const QString &) {
    return true;
}

Rights loadRights(plat::Database *Banco) {
    auto q = newQuery(
        {QStringLiteral(
            "SELECT NVL(pkg_dorva.get_NO_INSERT(),0) NO_INSERT, NVL(pkg_dorva.get_NO_UPDATE(),0) "
            "NO_UPDATE, NVL(pkg_dorva.get_NO_DELETE(),0) NO_DELETE from DUAL")},
        Banco);
    q->open();
    // A field counts as denied only when it is non-null and exactly 1. After NVL a NULL reads 0,
    // and a value such as 2 is not a denial.
    auto denied = [&](const char *name) {
        const plat::Field &f = q->fieldByName(QLatin1String(name));
        return !f.isNull() && f.asFloat() == 1;
    };
    // The order matches the struct's fields: insert, update, delete.
    return {denied("NO_INSERT"), denied("NO_UPDATE"), denied("NO_DELETE")};
}

void LeParametrosSessao(QString &Texto) {
    auto q = newQuery({QStringLiteral(
        "select * from dorva.dorva_session where name like '*BDE*%' order by n_value")});
    q->open();
    QStringList lines;
    for (q->first(); !q->eof(); q->next()) {
        QString name = q->fieldByName(QStringLiteral("NAME")).asString();
        // remove drops every "*BDE*". A row with NAME "*BDE*LANGUAGE" and C_VALUE "2" gives the
        // line "LANGUAGE=2".
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines << name + '=' + q->fieldByName(QStringLiteral("C_VALUE")).asString();
    }
    // Non-empty text ends with a newline; no rows give an empty string.
    Texto = lines.isEmpty() ? QString() : lines.join('\n') + '\n';
    q->close();
    // The same query object, once closed, is reused to delete the hand-over rows after they have
    // been read.
    q->sql() =
        QStringList{QStringLiteral("delete from dorva.dorva_session where name like '*BDE*%'")};
    q->execSQL();
}
