// Many buyers at once on the shared database, each on a workstation of its
// own: 20 buyers price and close processes of their own while 5 work on
// one process together, round after round, for a bounded time and count
// of actions, on the private test cluster only. Each buyer is a libpq
// session that sends the statements the quotation sheet sends, in the same
// round trips and transactions: they are recorded once from the real
// windows (opening the sheet, a typed price and the row left, obtaining
// the winners, closing the purchase) and replayed with each buyer's
// process, prices and loaded values. Where the window would stop (a check
// that now finds rows, a write that changed nothing, a refusal of the
// server) the buyer stops that action as the window does.
//
// Prints the actions per second and the 95th-percentile time of a typed
// price's post and of obtaining the winners, then checks that no typed
// price the sheet reported saved was lost, that no material has two
// winners, that no process has two orders for one supplier or one
// material in two orders, and that every order's instalments add up to its
// total; exits with 1 when one of them breaks. Run by hand:
//   DORVA_TEST_DB_DIR=<cluster folder> bench_many_buyers [seconds] [actions] [materials]

#include "BenchQuotation.h"
#include "BenchReference.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "ComparisonStatement.h"
#include "ItemPricing.h"
#include "LibraryFixture.h"
#include "SupplierColumn.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "app/Application.h"
#include "data/ParsedSql.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "data/ValueText.h"
#include "windows/ToolButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int SoloBuyers = 20;
constexpr int SharedBuyers = 5;
// One participant per buyer of the shared process.
constexpr int Participants = SharedBuyers;
constexpr int PricesPerVisit = 6;
constexpr int Recorded = 7000;    // the process the windows are recorded on
constexpr int FirstSolo = 7100;   // buyer b's processes: FirstSolo + b * PerBuyer + k
constexpr int FirstShared = 9600; // the shared process of each round
constexpr int PerBuyer = 20;
constexpr int SharedRounds = 40;

// Process `numero` of company 1 opened today: Participants suppliers
// (1001 on) with open quotes of `materiais` materials, paid half at 30 and
// half at 60 days (term 3).
void generate(LibraryFixture &lib, int numero, int materiais) {
    const bench::GeneratedQuotation q{lib, numero, Participants, materiais};
    q.processWithRequisitions();
    q.run("INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
          " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
          " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega,"
          " data_validade, id_condicao_pagamento_compra, formato_envio, valor_total)"
          " SELECT $1 * 100 + j, $1, 1000 + j, j, 0, 1, 'C', 0, 0, 'P', 0, 'P', 5,"
          " current_date + 10, 3, 'E', 0 FROM generate_series(1, $2) j");
    q.run("INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
          " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
          " tipo_imposto, percentual_icms, valor_total)"
          " SELECT $1 * 100 + j, 100000 + m, 'UN', 10, 10, j + m / 100.0, 'P', 18,"
          " 10 * (j + m / 100.0) * 1.18"
          " FROM generate_series(1, $2) j, generate_series(1, $3) m");
}

// ---------------------------------------------------------------------
// The windows, recorded once

struct Recording {
    QList<plat::TraceEntry> open, post, winners, closing;
    // Closing participant n's quote, from its column's button (index n - 1).
    QList<QList<plat::TraceEntry>> quoteClose;
};

// Opens the sheet of `numero` from the list, runs inside once it painted
// and closes it; the statements of the opening.
QList<plat::TraceEntry> inSheet(TF_CotacaoCompra &list, int numero,
                                const std::function<void(TF_CotacaoCompraDetalhe &)> &inside) {
    list.ckbLiberadoAprovacao->setChecked(false);
    list.B_Localiza->click();
    if (!list.Q_Maintable->locate(QStringLiteral("NUMERO_PROCESSO"), numero))
        throw std::runtime_error("the recorded process is not listed");
    TF_CotacaoCompraDetalhe &detail = *F_CotacaoCompraDetalhe;
    QList<plat::TraceEntry> opening;
    bench::PaintClock clock(&detail, [&] { return detail.isVisible() && !detail.loading(); });
    clock.onPainted = [&](double) {
        opening = plat::Trace::entries();
        QTimer::singleShot(0, &detail, [&] {
            inside(detail);
            plat::Trace::setEnabled(false);
            if (detail.isVisible())
                detail.close();
        });
    };
    plat::Trace::clear();
    plat::Trace::setEnabled(true);
    clock.start();
    list.B_Altera->click();
    return opening;
}

QList<plat::TraceEntry> traced(const std::function<void()> &action) {
    plat::Trace::clear();
    plat::Trace::setEnabled(true);
    action();
    QList<plat::TraceEntry> entries = plat::Trace::entries();
    plat::Trace::clear();
    return entries;
}

Recording record() {
    Recording r;
    auto *list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
    list->show();
    inSheet(*list, Recorded, [](TF_CotacaoCompraDetalhe &) {});
    r.open = inSheet(*list, Recorded, [&](TF_CotacaoCompraDetalhe &d) {
        plat::Query &q = *d.Q_Material;
        q.first();
        q.edit();
        q.fieldByName(comparison::field(QStringLiteral("VALOR_UNITARIO"), 1)).setValue(3.25);
        r.post = traced([&] { q.next(); });
    });
    inSheet(*list, Recorded, [&](TF_CotacaoCompraDetalhe &d) {
        for (int n = 1; n <= Participants; ++n)
            r.quoteClose.append(traced([&] { d.supplierColumn(n)->btnEncerrarCotacao->click(); }));
    });
    bench::AnsweringYes yes;
    inSheet(*list, Recorded, [&](TF_CotacaoCompraDetalhe &d) {
        r.winners = traced([&] { d.b_vencedor->click(); });
        r.closing = traced([&] { d.b_FecharCotacao->click(); });
    });
    list->free();
    if (yes.printUnanswered("the recorded sheet"))
        throw std::runtime_error("the sheet showed a box not answered Yes");
    for (const auto *trace : {&r.open, &r.post, &r.winners, &r.closing})
        if (trace->isEmpty())
            throw std::runtime_error("a window sent no statement while recorded");
    for (const auto &trace : r.quoteClose)
        if (trace.isEmpty())
            throw std::runtime_error("a window sent no statement while recorded");
    return r;
}

// ---------------------------------------------------------------------
// Replaying a recorded action in a buyer's session

// One statement as it is sent again: the recorded text and values, the
// values of the buyer's process in place of the recorded one's.
struct Statement {
    QByteArray text;
    QStringList names;
    std::vector<std::optional<QByteArray>> values;
    qint64 recordedRows = 0;
    bool select = false;
    bool itemWrite = false;
    // The quote header's write, which changes nothing when another session
    // changed the row since it was loaded.
    bool headerWrite = false;
    // The stored close mark the quote's close reads before it writes.
    bool closeMark = false;
    // The sum of the quote's item totals, which the close stores.
    bool quoteTotal = false;
    bool sheet = false;
};
using Trip = std::vector<Statement>;

std::vector<Trip> prepare(const QList<plat::TraceEntry> &entries) {
    std::vector<Trip> trips;
    for (const QList<plat::TraceEntry> &trip : bench::roundTripsOf(entries)) {
        Trip t;
        for (const plat::TraceEntry &e : trip) {
            bench::SentStatement sent = bench::sentStatement(e);
            Statement s;
            s.text = std::move(sent.text);
            s.names = std::move(sent.names);
            s.values = std::move(sent.values);
            const QString start = e.statement.trimmed().left(40).toUpper();
            s.recordedRows = e.rowsAffected;
            s.select = start.startsWith(QLatin1String("SELECT"));
            s.itemWrite =
                start.startsWith(QLatin1String("UPDATE DORVA_MAT.COTACAO_COMPRA_MATERIAL"));
            const QString upper = e.statement.simplified().toUpper();
            s.headerWrite =
                start.startsWith(QLatin1String("UPDATE")) &&
                upper.contains(QLatin1String("DORVA_MAT.COTACAO_COMPRA_FORNECEDOR SET"));
            s.closeMark = upper.startsWith(QLatin1String("SELECT CF.ENCERRADA FROM"));
            s.quoteTotal = upper.contains(QLatin1String("SUM(VALOR_TOTAL) VALOR_TOTAL"));
            s.sheet = e.statement.startsWith(comparison::statement(Participants).first());
            t.push_back(std::move(s));
        }
        trips.push_back(std::move(t));
    }
    return trips;
}

// The recorded process's keys in a value, as the buyer's.
QByteArray mapped(const QByteArray &value, int numero, int materials) {
    bool number = false;
    const qlonglong v = value.toLongLong(&number);
    if (!number)
        return value;
    if (v == Recorded)
        return QByteArray::number(numero);
    if (v > Recorded * 100LL && v <= Recorded * 100LL + Participants) // a participant
        return QByteArray::number(numero * 100LL + (v - Recorded * 100LL));
    if (v > Recorded * 10000LL && v <= Recorded * 10000LL + materials) // a requisition
        return QByteArray::number(numero * 10000LL + (v - Recorded * 10000LL));
    return value;
}

// A sheet row as the buyer's session read it: field (upper case) to text.
using Row = QHash<QString, std::optional<QByteArray>>;
using Sheet = QHash<QByteArray, Row>; // by CODIGO_MATERIAL

struct Outcome {
    bool done = true;
    QString refusal;
    double ms = 0;
    Sheet sheet;
};

class Session {
public:
    Session(const QString &db, int materials)
        : m_conn(testdb::connect(db, QStringLiteral("COMPRADOR"))), m_materials(materials) {}
    ~Session() { PQfinish(m_conn); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    PGconn *conn() const { return m_conn; }

    // Runs the action's trips for process `numero`, with `overrides` (by
    // parameter name, upper case) in place of the recorded values. With
    // guards, a check stops the action as the window's does; an opening
    // only shows what it finds.
    Outcome replay(const std::vector<Trip> &trips, int numero,
                   QHash<QString, std::optional<QByteArray>> overrides, bool guards) {
        Outcome out;
        QElapsedTimer timer;
        timer.start();
        for (const Trip &trip : trips) {
            std::vector<std::vector<std::optional<QByteArray>>> values;
            for (const Statement &s : trip) {
                std::vector<std::optional<QByteArray>> v;
                for (int i = 0; i < s.names.size(); ++i) {
                    const auto it = overrides.constFind(s.names[i].toUpper());
                    if (it != overrides.constEnd())
                        v.push_back(*it);
                    else
                        v.push_back(s.values[size_t(i)]
                                        ? std::optional<QByteArray>(
                                              mapped(*s.values[size_t(i)], numero, m_materials))
                                        : std::nullopt);
                }
                values.push_back(std::move(v));
            }
            std::vector<PGresult *> results = send(trip, values);
            for (size_t i = 0; i < trip.size() && out.done; ++i) {
                judge(trip[i], results[i], guards, out);
                // The close stores the total it just summed, as the window
                // does with its own sum.
                if (out.done && trip[i].quoteTotal && PQntuples(results[i]) == 1)
                    overrides.insert(QStringLiteral("VALOR_TOTAL"),
                                     PQgetisnull(results[i], 0, 0)
                                         ? std::nullopt
                                         : std::optional<QByteArray>(PQgetvalue(results[i], 0, 0)));
            }
            for (PGresult *r : results)
                PQclear(r);
            if (!out.done)
                break;
        }
        if (!out.done && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            PQclear(PQexec(m_conn, "ROLLBACK"));
        out.ms = timer.nsecsElapsed() / 1e6;
        return out;
    }

private:
    std::vector<PGresult *>
    send(const Trip &trip, const std::vector<std::vector<std::optional<QByteArray>>> &values) {
        auto pointers = [](const std::vector<std::optional<QByteArray>> &v) {
            std::vector<const char *> p;
            for (const auto &x : v)
                p.push_back(x ? x->constData() : nullptr);
            return p;
        };
        std::vector<PGresult *> results;
        if (trip.size() == 1) {
            const auto p = pointers(values[0]);
            results.push_back(PQexecParams(m_conn, trip[0].text.constData(), int(p.size()), nullptr,
                                           p.data(), nullptr, nullptr, 0));
            return results;
        }
        PQenterPipelineMode(m_conn);
        for (size_t i = 0; i < trip.size(); ++i) {
            const auto p = pointers(values[i]);
            PQsendQueryParams(m_conn, trip[i].text.constData(), int(p.size()), nullptr, p.data(),
                              nullptr, nullptr, 0);
        }
        PQpipelineSync(m_conn);
        for (size_t i = 0; i < trip.size(); ++i) {
            results.push_back(PQgetResult(m_conn));
            while (PGresult *more = PQgetResult(m_conn))
                PQclear(more);
        }
        PQclear(PQgetResult(m_conn)); // the sync
        PQexitPipelineMode(m_conn);
        return results;
    }

    // Where the window would stop: an error, a check that finds what it
    // did not find when recorded, an item write that changed nothing.
    void judge(const Statement &s, PGresult *result, bool guards, Outcome &out) {
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            out.done = false;
            out.refusal =
                QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)).left(70);
            return;
        }
        if (guards && s.select && s.recordedRows == 0 && PQntuples(result) > 0) {
            out.done = false;
            out.refusal = QStringLiteral("a check found rows: ") +
                          QString::fromUtf8(s.text.simplified().left(50));
            return;
        }
        if (s.itemWrite && QByteArray(PQcmdTuples(result)).toInt() == 0) {
            out.done = false;
            out.refusal = QStringLiteral("the item was changed by another buyer");
            return;
        }
        if (s.headerWrite && QByteArray(PQcmdTuples(result)).toInt() == 0) {
            out.done = false;
            out.refusal = QStringLiteral("the quote was changed by another buyer");
            return;
        }
        if (guards && s.closeMark && PQntuples(result) == 1 &&
            QByteArray(PQgetvalue(result, 0, 0)).toInt() != 0) {
            out.done = false;
            out.refusal = QStringLiteral("the quote was closed by another buyer");
            return;
        }
        if (s.sheet)
            for (int row = 0; row < PQntuples(result); ++row) {
                Row r;
                for (int f = 0; f < PQnfields(result); ++f)
                    r.insert(QString::fromUtf8(PQfname(result, f)).toUpper(),
                             PQgetisnull(result, row, f)
                                 ? std::nullopt
                                 : std::optional<QByteArray>(PQgetvalue(result, row, f)));
                out.sheet.insert(*r.value(QStringLiteral("CODIGO_MATERIAL")), r);
            }
    }

    PGconn *m_conn;
    int m_materials;
};

// ---------------------------------------------------------------------
// The buyers

struct Shared {
    std::vector<Trip> open, post, winners, closing;
    std::vector<std::vector<Trip>> quoteClose; // by participant, n - 1
    QString db;
    int materials = 0;
    std::chrono::steady_clock::time_point end;
    int maxActions = 0;
    std::atomic<int> actions{0};
    std::mutex mutex;
    std::vector<double> postMs, winnersMs;
    // By action: how often it was tried and done, and why it stopped.
    std::map<QString, std::pair<int, int>> tried;
    std::map<QString, int> refusals;
    // Prices the sheet reported saved: "process/participant/material".
    std::map<QString, double> saved;

    bool over() const {
        return actions.load() >= maxActions || std::chrono::steady_clock::now() >= end;
    }
};

double number(const Row &row, const QString &field) {
    const std::optional<QByteArray> v = row.value(field);
    return v ? v->toDouble() : 0;
}

QByteArray text(const Row &row, const QString &field) {
    const std::optional<QByteArray> v = row.value(field);
    return v ? *v : QByteArray();
}

class Buyer {
public:
    Buyer(Shared &shared, int id)
        : m_s(shared), m_id(id), m_session(shared.db, shared.materials),
          m_random(std::uint32_t(id) * 7919U) {}

    bool open(int numero) {
        const Outcome o = act(QStringLiteral("opening the sheet"), m_s.open, numero, {});
        if (o.done)
            m_sheet = o.sheet;
        return o.done;
    }

    // Types a new unit price of participant n into material's row and
    // leaves the row, as the sheet writes it.
    bool post(int numero, int n, const QByteArray &material) {
        const auto rowIt = m_sheet.find(material);
        if (rowIt == m_sheet.end())
            return false;
        Row &row = *rowIt;
        const double price =
            1 + double(m_id * 100000 + (m_sequence++ % 100000)) / 1000.0; // never typed twice
        const auto f = [n](const QString &stem) { return comparison::field(stem, n); };
        pricing::Item item;
        item.quantity = number(row, f(QStringLiteral("QUANTIDADE_COMPRA")));
        item.unitPrice = price;
        item.icms = number(row, f(QStringLiteral("PERCENTUAL_ICMS")));
        item.ipi = number(row, f(QStringLiteral("VALOR_IMPOSTO")));
        item.icmsSt = number(row, f(QStringLiteral("VALOR_ICMS_ST")));
        item.discount = number(row, f(QStringLiteral("VALOR_DESCONTO")));
        item.surcharge = number(row, f(QStringLiteral("VALOR_ACRESCIMO")));
        item.taxType = QString::fromUtf8(text(row, f(QStringLiteral("TIPO_IMPOSTO"))));
        const double total = pricing::itemTotal(item);
        QHash<QString, std::optional<QByteArray>> o{
            {QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"),
             QByteArray::number(numero * 100LL + n)},
            {QStringLiteral("CODIGO_FORNECEDOR"), QByteArray::number(1000 + n)},
            {QStringLiteral("CODIGO_MATERIAL"), material},
            {QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
             row.value(QStringLiteral("CODIGO_UNIDADE_MEDIDA"))}};
        for (const comparison::WrittenField &w : comparison::writtenFields()) {
            std::optional<QByteArray> loaded = row.value(f(w.stem));
            std::optional<QByteArray> now = loaded;
            if (w.stem == u"VALOR_UNITARIO")
                now = plat::valuetext::numberText(price).toUtf8();
            else if (w.stem == u"VALOR_TOTAL")
                now = plat::valuetext::numberText(total).toUtf8();
            else if (w.stem == u"TIPO_IMPOSTO")
                now = pricing::storedTaxType(loaded ? QVariant(QString::fromUtf8(*loaded))
                                                    : QVariant())
                          .toUtf8();
            o.insert(w.column, now);
            o.insert(QStringLiteral("OLD_") + w.column, loaded);
        }
        const Outcome out =
            act(QStringLiteral("typed price, row left"), m_s.post, numero, o, &m_s.postMs);
        if (!out.done)
            return false;
        row.insert(f(QStringLiteral("VALOR_UNITARIO")), *o.value(QStringLiteral("VALOR_UNITARIO")));
        row.insert(f(QStringLiteral("VALOR_TOTAL")), *o.value(QStringLiteral("VALOR_TOTAL")));
        const std::lock_guard<std::mutex> lock(m_s.mutex);
        m_s.saved[QStringLiteral("%1/%2/%3").arg(numero).arg(n).arg(QString::fromUtf8(material))] =
            price;
        return true;
    }

    // Closes participant n's quote from its column, as the window does with
    // the header row it holds: its stored close mark and total are read
    // first, untimed, in place of the window's loaded row.
    bool closeQuote(int numero, int n) {
        const QByteArray id = QByteArray::number(numero * 100LL + n);
        const char *values[] = {id.constData()};
        PGresult *held = PQexecParams(m_session.conn(),
                                      "SELECT encerrada, valor_total"
                                      " FROM dorva_mat.cotacao_compra_fornecedor"
                                      " WHERE id_cotacao_compra_fornecedor = $1",
                                      1, nullptr, values, nullptr, nullptr, 0);
        const bool loaded = PQresultStatus(held) == PGRES_TUPLES_OK && PQntuples(held) == 1;
        QHash<QString, std::optional<QByteArray>> o;
        if (loaded) {
            const auto at = [&](int f) {
                return PQgetisnull(held, 0, f) ? std::nullopt
                                               : std::optional<QByteArray>(PQgetvalue(held, 0, f));
            };
            o.insert(QStringLiteral("OLD_ENCERRADA"), at(0));
            o.insert(QStringLiteral("OLD_VALOR_TOTAL"), at(1));
        }
        PQclear(held);
        if (!loaded)
            return false;
        return act(QStringLiteral("closing a quote"), m_s.quoteClose[size_t(n - 1)], numero, o)
            .done;
    }

    // Whether the loaded sheet shows every quote closed, as the window
    // asks before obtaining winners or closing.
    bool everyQuoteClosed() const {
        if (m_sheet.isEmpty())
            return false;
        const Row &row = *m_sheet.cbegin();
        for (int n = 1; n <= Participants; ++n)
            if (number(row, comparison::field(QStringLiteral("ENCERRADA"), n)) != 1)
                return false;
        return true;
    }

    bool obtainWinners(int numero) {
        if (!everyQuoteClosed())
            return false;
        const bool done =
            act(QStringLiteral("obtaining the winners"), m_s.winners, numero, {}, &m_s.winnersMs)
                .done;
        return done;
    }

    bool closePurchase(int numero) {
        if (!everyQuoteClosed())
            return false;
        const bool done = act(QStringLiteral("closing the purchase"), m_s.closing, numero, {}).done;
        return done;
    }

    QByteArray someMaterial() {
        std::uniform_int_distribution<int> pick(1, m_s.materials);
        return QByteArray::number(100000 + pick(m_random));
    }
    int someParticipant() {
        std::uniform_int_distribution<int> pick(1, Participants);
        return pick(m_random);
    }

private:
    Outcome act(const QString &name, const std::vector<Trip> &trips, int numero,
                const QHash<QString, std::optional<QByteArray>> &overrides,
                std::vector<double> *times = nullptr) {
        Outcome out = m_session.replay(trips, numero, overrides, &trips != &m_s.open);
        ++m_s.actions;
        const std::lock_guard<std::mutex> lock(m_s.mutex);
        if (times)
            times->push_back(out.ms);
        auto &[tried, done] = m_s.tried[name];
        ++tried;
        done += out.done;
        if (!out.done)
            ++m_s.refusals[name + QStringLiteral(": ") + out.refusal];
        return out;
    }

    Shared &m_s;
    int m_id;
    Session m_session;
    Sheet m_sheet;
    std::mt19937 m_random;
    int m_sequence = 0;
};

// A buyer alone on processes of its own: prices, closes the quotes, obtains
// the winners and closes the purchase, process after process.
void solo(Shared &s, int b) {
    Buyer buyer(s, b);
    for (int k = 0; k < PerBuyer && !s.over(); ++k) {
        const int numero = FirstSolo + b * PerBuyer + k;
        if (!buyer.open(numero))
            continue;
        for (int i = 0; i < PricesPerVisit && !s.over(); ++i)
            buyer.post(numero, buyer.someParticipant(), buyer.someMaterial());
        for (int n = 1; n <= Participants; ++n)
            buyer.closeQuote(numero, n);
        if (buyer.open(numero) && buyer.obtainWinners(numero))
            buyer.closePurchase(numero);
    }
}

// The rounds of the shared process: whether the next one starts is decided
// once for all its buyers, when the last of them arrives.
struct Rounds {
    Shared *s;
    std::atomic<bool> *goOn;
    void operator()() noexcept { goOn->store(!s->over()); }
};

// One of the buyers of the shared process: each prices its own
// participant and closes its quote; all then try to obtain the winners and
// to close the purchase.
void together(Shared &s, int b, std::barrier<Rounds> &round, const std::atomic<bool> &goOn) {
    Buyer buyer(s, SoloBuyers + b);
    const int n = b + 1;
    for (int r = 0; r < SharedRounds; ++r) {
        round.arrive_and_wait();
        if (!goOn.load())
            break;
        const int numero = FirstShared + r;
        if (buyer.open(numero)) {
            // Some prices go into the others' columns, so that a quote can
            // be closed while another buyer types into it.
            for (int i = 0; i < PricesPerVisit; ++i)
                buyer.post(numero, i % 2 ? buyer.someParticipant() : n, buyer.someMaterial());
            buyer.closeQuote(numero, n);
        }
        // Every quote closed, each buyer looks again and all ask at once,
        // so that the server, not the sheet, has to keep a second winner
        // and a second set of orders out.
        round.arrive_and_wait();
        const bool shown = buyer.open(numero);
        round.arrive_and_wait();
        if (shown)
            buyer.obtainWinners(numero);
        round.arrive_and_wait();
        const bool again = buyer.open(numero);
        round.arrive_and_wait();
        if (again)
            buyer.closePurchase(numero);
    }
    round.arrive_and_drop();
}

double percentile95(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * 0.95))];
}

// ---------------------------------------------------------------------
// The invariants

int check(PGconn *admin, const char *what, const QString &sql) {
    const QList<QStringList> broken = testdb::rows(admin, sql);
    std::printf("%-58s %s\n", what, broken.isEmpty() ? "holds" : "BROKEN");
    for (const QStringList &row : broken.mid(0, 5))
        std::printf("    %s\n", qPrintable(row.join(QStringLiteral(" | "))));
    return broken.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    bench::offscreen();
    QApplication app(argc, argv);
    const int seconds = bench::size(argc, argv, 1, 120, 5, 600);
    const int maxActions = bench::size(argc, argv, 2, 6000, 100);
    const int materials = bench::size(argc, argv, 3, 40, PricesPerVisit, 999);
    try {
        LibraryFixture lib;
        lib.sync();
        generate(lib, Recorded, materials);
        for (int b = 0; b < SoloBuyers; ++b)
            for (int k = 0; k < PerBuyer; ++k)
                generate(lib, FirstSolo + b * PerBuyer + k, materials);
        for (int r = 0; r < SharedRounds; ++r)
            generate(lib, FirstShared + r, materials);
        testdb::exec(lib.admin(), QStringLiteral("ANALYZE"));
        std::printf("generated %d processes of %d participants x %d materials\n",
                    1 + SoloBuyers * PerBuyer + SharedRounds, Participants, materials);

        const Recording recorded = record();
        Shared s;
        s.db = lib.database();
        s.materials = materials;
        s.maxActions = maxActions;
        s.open = prepare(recorded.open);
        s.post = prepare(recorded.post);
        s.winners = prepare(recorded.winners);
        s.closing = prepare(recorded.closing);
        for (const QList<plat::TraceEntry> &trace : recorded.quoteClose)
            s.quoteClose.push_back(prepare(trace));
        std::printf("recorded from the windows: opening %lld statements, a typed price %lld,"
                    " closing a quote %lld, obtaining the winners %lld, closing %lld\n",
                    static_cast<long long>(recorded.open.size()),
                    static_cast<long long>(recorded.post.size()),
                    static_cast<long long>(recorded.quoteClose.first().size()),
                    static_cast<long long>(recorded.winners.size()),
                    static_cast<long long>(recorded.closing.size()));
        for (const auto &[name, trace] : {std::pair{"obtaining the winners", &recorded.winners},
                                          std::pair{"closing the purchase", &recorded.closing}}) {
            std::printf("%s, as recorded:\n", name);
            for (const plat::TraceEntry &e : *trace)
                std::printf("  [%llu] %s\n", static_cast<unsigned long long>(e.roundTrip),
                            qPrintable(e.statement.simplified().left(100)));
        }
        (void)comparison::writtenFields(); // built before the buyers share it

        QElapsedTimer elapsed;
        elapsed.start();
        s.end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::atomic<bool> goOn{true};
        std::barrier<Rounds> round(SharedBuyers, Rounds{&s, &goOn});
        std::vector<std::thread> buyers;
        std::vector<std::string> failures(SoloBuyers + SharedBuyers);
        for (int b = 0; b < SoloBuyers; ++b)
            buyers.emplace_back([&, b] {
                try {
                    solo(s, b);
                } catch (const std::exception &e) {
                    failures[size_t(b)] = e.what();
                }
            });
        for (int b = 0; b < SharedBuyers; ++b)
            buyers.emplace_back([&, b] {
                try {
                    together(s, b, round, goOn);
                } catch (const std::exception &e) {
                    failures[size_t(SoloBuyers + b)] = e.what();
                    round.arrive_and_drop(); // the others go on without it
                }
            });
        for (std::thread &t : buyers)
            t.join();
        const double secondsRun = elapsed.elapsed() / 1000.0;
        for (const std::string &f : failures)
            if (!f.empty())
                throw std::runtime_error("a buyer failed: " + f);

        std::printf("%d buyers on processes of their own, %d on one process together\n", SoloBuyers,
                    SharedBuyers);
        std::printf("%d actions in %.1f s: %.1f actions/s\n", s.actions.load(), secondsRun,
                    s.actions.load() / secondsRun);
        for (const auto &[name, counts] : s.tried)
            std::printf("  %-24s %5d tried, %5d done\n", qPrintable(name), counts.first,
                        counts.second);
        std::printf("95th percentile: typed price, row left %.1f ms; obtaining the winners %.1f"
                    " ms\n",
                    percentile95(s.postMs), percentile95(s.winnersMs));
        std::printf("stopped as the window stops:\n");
        for (const auto &[why, count] : s.refusals)
            std::printf("  %5d  %s\n", count, qPrintable(why));

        // The checks, on what the database holds now.
        PGconn *admin = lib.admin();
        QStringList lost;
        for (const auto &[cell, price] : s.saved) {
            const QStringList key = cell.split(u'/');
            const QString stored = testdb::scalar(
                admin,
                QStringLiteral("SELECT valor_unitario FROM dorva_mat.cotacao_compra_material"
                               " WHERE id_cotacao_compra_fornecedor = $1 * 100 + $2"
                               " AND codigo_material = $3"),
                key);
            if (std::abs(stored.toDouble() - price) > 1e-9)
                lost << QStringLiteral("%1: saved %2, stored %3").arg(cell).arg(price).arg(stored);
        }
        int result = 0;
        std::printf("%-58s %s (%zu prices saved)\n", "no typed price lost",
                    lost.isEmpty() ? "holds" : "BROKEN", s.saved.size());
        for (const QString &l : lost.mid(0, 5))
            std::printf("    %s\n", qPrintable(l));
        result |= lost.isEmpty() ? 0 : 1;
        result |= check(admin, "no material with two winners (one winner per material)",
                        QStringLiteral("SELECT cf.id_cotacao_compra, cm.codigo_material, count(*)"
                                       "  FROM dorva_mat.cotacao_compra_material cm"
                                       "  JOIN dorva_mat.cotacao_compra_fornecedor cf"
                                       "    ON cf.id_cotacao_compra_fornecedor ="
                                       "       cm.id_cotacao_compra_fornecedor"
                                       " WHERE cm.vencedor = 1"
                                       " GROUP BY 1, 2 HAVING count(*) > 1"));
        result |= check(admin, "no process with two orders for one supplier",
                        QStringLiteral("SELECT ano_processo, numero_processo, codigo_fornecedor,"
                                       "       count(*)"
                                       "  FROM dorva_mat.ordem_compra"
                                       " WHERE numero_processo >= %1"
                                       " GROUP BY 1, 2, 3 HAVING count(*) > 1")
                            .arg(Recorded));
        result |= check(admin, "no material in two orders of one process",
                        QStringLiteral("SELECT o.ano_processo, o.numero_processo,"
                                       "       i.codigo_material, count(*)"
                                       "  FROM dorva_mat.item_compra i"
                                       "  JOIN dorva_mat.ordem_compra o"
                                       "    ON o.ano_ordem_compra = i.ano_ordem_compra"
                                       "   AND o.numero_ordem_compra = i.numero_ordem_compra"
                                       " WHERE o.numero_processo >= %1"
                                       " GROUP BY 1, 2, 3 HAVING count(*) > 1")
                            .arg(Recorded));
        // The generated quotes carry no freight, discount or surcharge, so a
        // closed quote's total is the sum of its item totals.
        result |= check(admin, "every closed quote holds the total of its items",
                        QStringLiteral("SELECT cf.id_cotacao_compra_fornecedor, cf.valor_total,"
                                       "       sum(cm.valor_total)"
                                       "  FROM dorva_mat.cotacao_compra_fornecedor cf"
                                       "  JOIN dorva_mat.cotacao_compra_material cm"
                                       "    ON cm.id_cotacao_compra_fornecedor ="
                                       "       cf.id_cotacao_compra_fornecedor"
                                       " WHERE cf.id_cotacao_compra >= %1 AND cf.encerrada = 1"
                                       " GROUP BY 1, 2"
                                       " HAVING abs(cf.valor_total - sum(cm.valor_total)) >= 0.005")
                            .arg(Recorded));
        result |= check(admin, "every order's instalments add up to its total",
                        QStringLiteral("SELECT o.ano_ordem_compra, o.numero_ordem_compra,"
                                       "       o.valor_total, sum(p.valor_parcela)"
                                       "  FROM dorva_mat.ordem_compra o"
                                       "  LEFT JOIN dorva_mat.pagamento_compra p"
                                       "    ON p.ano_processo = o.ano_processo"
                                       "   AND p.numero_processo = o.numero_processo"
                                       "   AND p.codigo_fornecedor = o.codigo_fornecedor"
                                       " WHERE o.numero_processo >= %1"
                                       " GROUP BY 1, 2, 3"
                                       " HAVING abs(o.valor_total - coalesce(sum(p.valor_parcela),"
                                       " 0)) >= 0.005")
                            .arg(Recorded));
        std::printf("%s\n", result == 0 ? "every invariant holds" : "AN INVARIANT BROKE");
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_many_buyers: %s\n", e.what());
        return 2;
    }
}
