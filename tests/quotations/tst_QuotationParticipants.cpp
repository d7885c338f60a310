// Who takes part in a quotation and what it quotes, on the real sheet and
// the test database: suppliers added through the participant search with
// their default terms, payment forms, quote rows and contract prices (the
// stored total the sheet's own), the numbers two buyers take at once, a
// participant removed and the others renumbered, a requisition removed in
// both of its branches, the refusals when another buyer changed the
// quotation meanwhile, and each column's document.

#include "C_PesquisaGlobal2.h"
#include "ClosingSheetFixture.h"
#include "ComparisonStatement.h"
#include "QuotationParticipants.h"
#include "RequisitionAttachments.h"
#include "SheetDialogsFixture.h"
#include "SupplierColumn.h"
#include "U_CotacaoCompraDetalheParticipante.h"
#include "U_Loading.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/Trace.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBText.h"
#include "grids/DBGrid.h"
#include "windows/Button.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QBrush>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

using Sheet = TF_CotacaoCompraDetalhe;

ModalAnswerer::Action yes() {
    return ModalAnswerer::clickButton(QStringLiteral("&Sim"));
}

// Chooses the file in the file dialog that asks for a column's document.
ModalAnswerer::Action choose(const QString &file) {
    return [file](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// The paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

using sheetdialogs::selectSuppliers;

} // namespace

class tst_QuotationParticipants : public closingsheet::SheetSuite {
    Q_OBJECT

    // Process 2026/number of company 1 with the suppliers as participants
    // 1..N (the first `closed` of them closed), each quoting every material
    // at 10 × its number plus the material's position; one requisition of
    // 10 per material, two (10 and 20) for a material listed twice.
    void createProcess(int number, const QList<int> &suppliers, const QList<int> &materials,
                       int closed = 0) {
        const QString n = QString::number(number);
        closingsheet::insertProcess(admin(), number);
        closingsheet::requestMaterials(admin(), number, materials);
        for (int j = 0; j < suppliers.size(); ++j)
            exec(
                "INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
                " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda,"
                " tipo_frete, valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo,"
                " prazo_entrega, data_validade, id_condicao_pagamento_compra, formato_envio,"
                " valor_total)"
                " VALUES ($1::numeric * 100 + $2::numeric, $1::numeric, $3::numeric,"
                " $2::numeric, $4::numeric, 1, 'C', 0, 0, 'P', 0, 'P', 5, current_date + 10, 2,"
                " 'E', 0)",
                {n, QString::number(j + 1), QString::number(suppliers[j]), j < closed ? "1" : "0"});
        exec("INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
             " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra,"
             " valor_unitario, tipo_imposto, valor_total)"
             " SELECT cf.id_cotacao_compra_fornecedor, s.codigo_material,"
             " max(s.codigo_unidade_medida), sum(s.quantidade), sum(s.quantidade),"
             " 10 * cf.ordem + min(s.numero_solicitacao % 100), 'P',"
             " sum(s.quantidade) * (10 * cf.ordem + min(s.numero_solicitacao % 100))"
             " FROM dorva_mat.cotacao_compra_fornecedor cf JOIN dorva_mat.solicitacao_compra s"
             " ON s.ano_processo = 2026 AND s.numero_processo = $1::numeric"
             " WHERE cf.id_cotacao_compra = $1::numeric"
             " GROUP BY cf.id_cotacao_compra_fornecedor, cf.ordem, s.codigo_material",
             {n});
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor cf SET valor_total = (SELECT"
             " sum(valor_total) FROM dorva_mat.cotacao_compra_material cm WHERE"
             " cm.id_cotacao_compra_fornecedor = cf.id_cotacao_compra_fornecedor)"
             " WHERE cf.id_cotacao_compra = $1::numeric",
             {n});
    }
    void onSheet(int number, const std::function<void(Sheet &)> &body) {
        closingsheet::openOnSheet(m_list, number, body);
    }
    QString participants(int number) {
        return scalar("SELECT string_agg(codigo_fornecedor || ':' || ordem, ',' ORDER BY ordem)"
                      " FROM dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra = $1",
                      {QString::number(number)});
    }
    // What the sheet shows of its participants: each column's name,
    // supplier, total and terms, and every shown cell of its grid with its
    // colour, as drawn.
    static QStringList shownColumns(Sheet &d) {
        QStringList shown;
        for (int n = 1; n <= d.participantTotal(); ++n) {
            const sheet::SupplierColumn *c = d.supplierColumn(n);
            if (!c || !c->pnlFornecedor->isVisibleTo(&d)) {
                shown << QStringLiteral("column %1 not shown").arg(n);
                continue;
            }
            shown << QStringList{c->pnlFornecedor->objectName(),     c->txtRazaoFornecedor->text(),
                                 c->txtVendedorFornecedor->text(),   c->txtValorTotal->text(),
                                 c->edtPrazoEntrega->text(),         c->txtMoeda->text(),
                                 c->cmbPrazoPagamento->currentText()}
                         .join(u'|');
            const QAbstractItemModel *cells = c->cxGridFor->model();
            for (int row = 0; row < cells->rowCount(); ++row) {
                QStringList line;
                for (int i = 0; i < cells->columnCount(); ++i)
                    if (!c->cxGridFor->isColumnHidden(i)) {
                        const QModelIndex at = cells->index(row, i);
                        line << at.data().toString() + u'/' +
                                    at.data(Qt::BackgroundRole).value<QBrush>().color().name();
                    }
                shown << line.join(u'|');
            }
        }
        return shown;
    }
    QVariant sheetValue(Sheet &d, const QString &stem, int n) {
        return d.Q_Material->fieldByName(comparison::field(stem, n)).value();
    }

public:
    tst_QuotationParticipants() : SheetSuite({.ownProcessesOnly = true}) {}

private slots:
    void cleanup() {
        SheetSuite::cleanup();
        RequisitionAttachments::setFileOpener({});
    }

    // Two suppliers chosen in "Todos" on the screw's row of a process with
    // three participants: numbered 4 and 5 with columns of their own;
    // Global Bearings with its latest proposal's dollars, term and payment
    // forms; Parafusos do Sul under its contract expiring first, its screw
    // priced from the contract with the sheet's own total (taxes included),
    // which the sheet shows as stored; the sheet still on the screw.
    void addedWithTermsAndContract() {
        createProcess(801, {1005, 1001, 1002}, {101, 105});
        onSheet(801, [&](Sheet &d) {
            QVERIFY(participants::locateMaterial(d.view(), 105));
            // Global Bearings from "Todos", then Parafusos do Sul, registered
            // for the screws, from "Sugeridos".
            for (int supplier : {1008, 1009})
                clickAnswering(d.btnAdicionaFornecedor, {[&](QWidget *modal) {
                                   auto *search =
                                       qobject_cast<TF_CotacaoCompraDetalheParticipante *>(modal);
                                   QVERIFY(search);
                                   QVERIFY(d.insertingSupplier());
                                   plat::DBGrid *grid =
                                       supplier == 1008 ? search->DBGrid2 : search->DBGrid1;
                                   selectSuppliers(grid, {supplier});
                                   QCOMPARE(search->chosenGrid(), grid);
                                   search->B_OK->click();
                               }});
            QVERIFY(!F_CotacaoCompraDetalheParticipante);
            QVERIFY(!d.insertingSupplier());
            QCOMPARE(participants(801), QString("1005:1,1001:2,1002:3,1008:4,1009:5"));
            QCOMPARE(d.participantTotal(), 5);
            QVERIFY(d.supplierColumn(5) && d.supplierColumn(5)->pnlFornecedor->isVisibleTo(&d));
            QCOMPARE(d.supplierColumn(4)->txtRazaoFornecedor->text(), QString("Global Bearings"));
            QCOMPARE(d.supplierColumn(4)->pnlFornecedor->objectName(), QString("pnlFornecedor_4"));
            QCOMPARE(participants::currentMaterial(d.view()).toInt(), 105);
            QCOMPARE(sheetValue(d, "VALOR_UNITARIO", 5).toDouble(), 0.27);
            QCOMPARE(sheetValue(d, "VALOR_TOTAL", 5).toDouble(),
                     scalar("SELECT valor_total FROM dorva_mat.cotacao_compra_material WHERE"
                            " id_cotacao_compra_fornecedor = (SELECT id_cotacao_compra_fornecedor"
                            " FROM dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra ="
                            " 801 AND ordem = 5) AND codigo_material = 105")
                         .toDouble());
        });
        QCOMPARE(testdb::rows(admin(),
                              "SELECT cf.ordem, cf.codigo_moeda, cf.tipo_frete, cf.prazo_entrega,"
                              " cf.id_condicao_pagamento_compra,"
                              " (SELECT string_agg(fp.id_condicao_pagamento_compra::text, '/'"
                              "   ORDER BY fp.id_cotacao_compra_forma_pagar)"
                              "   FROM dorva_mat.cotacao_compra_forma_pagar fp"
                              "  WHERE fp.id_cotacao_compra_fornecedor ="
                              "        cf.id_cotacao_compra_fornecedor),"
                              " (SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                              "   WHERE cm.id_cotacao_compra_fornecedor ="
                              "         cf.id_cotacao_compra_fornecedor)"
                              " FROM dorva_mat.cotacao_compra_fornecedor cf"
                              " WHERE cf.id_cotacao_compra = 801 AND cf.ordem >= 4 ORDER BY 1"),
                 (QList<QStringList>{{"4", "2", "R", "30", "3", "3/4", "2"},
                                     {"5", "1", "C", "4", "3", "", "2"}}));
        // 10 screws at 0.27 with 12 % IPI: 3.024, stored with its cents as
        // the sheet stores an item total (3.02), on the contract's item and
        // delivery days.
        QCOMPARE(testdb::rows(admin(), "SELECT cm.valor_unitario, cm.valor_imposto,"
                                       " trim_scale(round(cm.valor_total, 9)),"
                                       " cm.id_contrato_fornecedor_item, cm.prazo_entrega"
                                       " FROM dorva_mat.cotacao_compra_material cm"
                                       " JOIN dorva_mat.cotacao_compra_fornecedor cf USING"
                                       " (id_cotacao_compra_fornecedor)"
                                       " WHERE cf.id_cotacao_compra = 801 AND cf.ordem = 5"
                                       " AND cm.codigo_material = 105"),
                 (QList<QStringList>{{"0.27", "12", "3.02", "2", "4"}}));
    }

    // The sheet after a participant is added from the search shows what
    // the same sheet opened again shows: its columns, their suppliers and
    // every figure (here a closed quote beside open ones, and the added
    // supplier's contract price with its IPI).
    void addedShowsAsReopened() {
        createProcess(813, {1005, 1001, 1002}, {101, 105}, 1);
        QStringList added;
        onSheet(813, [&](Sheet &d) {
            QVERIFY(participants::locateMaterial(d.view(), 105));
            clickAnswering(d.btnAdicionaFornecedor, {[&](QWidget *modal) {
                               auto *search =
                                   qobject_cast<TF_CotacaoCompraDetalheParticipante *>(modal);
                               QVERIFY(search);
                               selectSuppliers(search->DBGrid1, {1009});
                               search->B_OK->click();
                           }});
            QCOMPARE(d.participantTotal(), 4);
            added = shownColumns(d);
            // Each column's header and its two materials.
            QCOMPARE(added.size(), 4 * 3);
        });
        QCOMPARE(participants(813), QString("1005:1,1001:2,1002:3,1009:4"));
        onSheet(813, [&](Sheet &d) { QCOMPARE(shownColumns(d), added); });
    }

    // From the search's OK until the sheet shows again: the comparison and
    // every participant's header in one round trip, the new one's among
    // them, the process (saved as the search opened) not written again,
    // and the add as a whole in few.
    void addedInFewRoundTrips() {
        createProcess(816, {1005, 1001, 1002}, {101, 105});
        onSheet(816, [&](Sheet &d) {
            clickAnswering(d.btnAdicionaFornecedor, {[&](QWidget *modal) {
                               auto *search =
                                   qobject_cast<TF_CotacaoCompraDetalheParticipante *>(modal);
                               QVERIFY(search);
                               selectSuppliers(search->DBGrid2, {1008});
                               plat::Trace::clear();
                               plat::Trace::setEnabled(true);
                               search->B_OK->click();
                           }});
            const QList<plat::TraceEntry> sent = plat::Trace::entries();
            const int trips = plat::Trace::roundTrips();
            plat::Trace::setEnabled(false);
            QCOMPARE(d.participantTotal(), 4);
            QStringList listed;
            quint64 comparisonTrip = 0;
            for (const plat::TraceEntry &e : sent) {
                listed << QStringLiteral("%1: %2")
                              .arg(e.roundTrip)
                              .arg(e.statement.simplified().left(60));
                if (e.statement.startsWith(QStringLiteral("SELECT Z.CODIGO_MATERIAL")))
                    comparisonTrip = e.roundTrip;
            }
            int headers = 0, processWrites = 0;
            for (const plat::TraceEntry &e : sent) {
                headers += e.roundTrip == comparisonTrip && e.statement.contains(u"CF.*,");
                processWrites += e.statement.startsWith(u"UPDATE DORVA_MAT.PROCESSO_COMPRA");
            }
            QVERIFY2(headers == 4, qPrintable(listed.join(u'\n')));
            QVERIFY2(processWrites == 0, qPrintable(listed.join(u'\n')));
            QVERIFY2(trips <= 7, qPrintable(listed.join(u'\n')));
        });
    }

    // Two buyers adding at once: the second waits for the first's lock and
    // numbers after it, so the quotation's participants stay 1..N.
    void concurrentAddsNumberInTurn() {
        createProcess(802, {1005}, {101});
        PGconn *other = testdb::connect(m_lib->database());
        testdb::exec(other, "BEGIN");
        testdb::exec(other, "SELECT pkg_cotacao_compra.trava_cotacao(802)");
        testdb::exec(other, "SELECT pkg_cotacao_compra_fornecedor.insert_participant(1001, 1, 101,"
                            " 80299, 802, 2)");
        std::thread commitLater([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            testdb::exec(other, "COMMIT");
        });
        const participants::Added added = participants::insertSupplier(802, 1, 101, 1002);
        commitLater.join();
        PQfinish(other);
        QVERIFY(added.inserted);
        QCOMPARE(added.ordem, 3);
        QCOMPARE(participants(802), QString("1005:1,1001:2,1002:3"));
        // A supplier that takes part already is not added again.
        const participants::Added again = participants::insertSupplier(802, 1, 101, 1002);
        QVERIFY(!again.inserted);
        QCOMPARE(participants(802), QString("1005:1,1001:2,1002:3"));
    }

    // The participant's transaction in three round trips, with a contract
    // price or without one: the lock with the number and the id read under
    // it, the participant with its quote rows and its contract row, the
    // price with the commit.
    void insertedInThreeRoundTrips_data() {
        QTest::addColumn<int>("process");
        QTest::addColumn<int>("supplier");
        QTest::addColumn<int>("material");
        QTest::addColumn<bool>("contract");
        QTest::newRow("contract") << 814 << 1009 << 105 << true;
        QTest::newRow("no contract") << 815 << 1008 << 101 << false;
    }
    void insertedInThreeRoundTrips() {
        QFETCH(int, process);
        QFETCH(int, supplier);
        QFETCH(int, material);
        QFETCH(bool, contract);
        createProcess(process, {1005, 1001}, {101, 105});
        plat::Trace::clear();
        plat::Trace::setEnabled(true);
        const participants::Added added =
            participants::insertSupplier(process, 1, material, supplier);
        const int trips = plat::Trace::roundTrips();
        const QStringList statements = plat::Trace::statements();
        plat::Trace::setEnabled(false);
        QVERIFY(added.inserted);
        QCOMPARE(added.ordem, 3);
        QCOMPARE(added.contractPriced, contract);
        QVERIFY2(trips == 3, qPrintable(statements.join(u'\n')));
        QCOMPARE(participants(process), QStringLiteral("1005:1,1001:2,%1:3").arg(supplier));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                        " JOIN dorva_mat.cotacao_compra_fornecedor cf USING"
                        " (id_cotacao_compra_fornecedor)"
                        " WHERE cf.id_cotacao_compra = $1::numeric AND cf.ordem = 3",
                        {QString::number(process)}),
                 QStringLiteral("2"));
    }

    // Another buyer adds the supplier the search still offers: the buyer's
    // own OK tells it was added meanwhile, and the sheet shows its column
    // as the database holds it; a participant added while nothing is open
    // gets its column with the next refresh.
    void supplierAddedByAnotherBuyer() {
        createProcess(809, {1005}, {101});
        const auto anotherAdds = [this](int supplier, int order) {
            const QString id = QString::number(80900 + order);
            exec("SELECT pkg_cotacao_compra_fornecedor.insert_participant($1::numeric, 1, 101,"
                 " $2::numeric, 809, $3::numeric)",
                 {QString::number(supplier), id, QString::number(order)});
            exec("SELECT pkg_cotacao_compra_material.gera_cotacao_material(809, 'F', $1::numeric)",
                 {id});
        };
        const auto shownName = [this](int supplier) {
            return scalar("SELECT nvl(nome_fantasia, razao_social) FROM dorva_mat.fornecedor"
                          " WHERE codigo_fornecedor = $1::numeric",
                          {QString::number(supplier)});
        };
        onSheet(809, [&](Sheet &d) {
            QString told;
            clickAnswering(
                d.btnAdicionaFornecedor,
                {[&](QWidget *modal) {
                     auto *search = qobject_cast<TF_CotacaoCompraDetalheParticipante *>(modal);
                     QVERIFY(search);
                     QVERIFY(sheetdialogs::supplierCodes(search->DBGrid2).contains(1008));
                     anotherAdds(1008, 2);
                     selectSuppliers(search->DBGrid2, {1008});
                     QCOMPARE(search->chosenGrid(), search->DBGrid2);
                     // Once this answer is over, so the box it
                     // brings is answered next.
                     QTimer::singleShot(0, search->B_OK, [search] { search->B_OK->click(); });
                 },
                 closingsheet::noteText(told)});
            QCOMPARE(told, QString("O fornecedor 1008 - ") +
                               scalar("SELECT razao_social FROM dorva_mat.fornecedor"
                                      " WHERE codigo_fornecedor = 1008") +
                               " já foi incluído nesta cotação por outro usuário!");
            QCOMPARE(d.participantTotal(), 2);
            QVERIFY(d.supplierColumn(2) && d.supplierColumn(2)->pnlFornecedor->isVisibleTo(&d));
            QCOMPARE(d.supplierColumn(2)->txtRazaoFornecedor->text(), shownName(1008));

            anotherAdds(1009, 3);
            d.B_Localiza->click();
            QCOMPARE(d.participantTotal(), 3);
            QVERIFY(d.supplierColumn(3) && d.supplierColumn(3)->pnlFornecedor->isVisibleTo(&d));
            QCOMPARE(d.supplierColumn(3)->txtRazaoFornecedor->text(), shownName(1009));
            QCOMPARE(d.supplierColumn(3)->ComboProposta->count(),
                     d.supplierColumn(1)->ComboProposta->count());
        });
        QCOMPARE(participants(809), QString("1005:1,1008:2,1009:3"));
    }

    // Removing participant 2 of 3: asked by name, 3 becomes 2 and shows in
    // column 2, column 3 hides, its quote rows go.
    void removedAndRenumbered() {
        createProcess(803, {1001, 1002, 1004}, {101, 104});
        onSheet(803, [&](Sheet &d) {
            QString asked;
            clickAnswering(d.supplierColumn(2)->btnExcluiFornecedor, {[&](QWidget *modal) {
                               asked = qobject_cast<QMessageBox *>(modal)->text();
                               yes()(modal);
                           }});
            QCOMPARE(asked, QString("Deseja excluir o participante Rolamentos Paraná ?"));
            QCOMPARE(d.participantTotal(), 2);
            QCOMPARE(d.supplierColumn(2)->txtRazaoFornecedor->text(), QString("Rápido Sul"));
            QVERIFY(!d.supplierColumn(3)->pnlFornecedor->isVisibleTo(&d));
            QVERIFY(!d.loading());
        });
        QCOMPARE(participants(803), QString("1001:1,1004:2"));
        QCOMPARE(scalar("SELECT count(*) FROM dorva_mat.cotacao_compra_material"
                        " WHERE id_cotacao_compra_fornecedor = 80302"),
                 QString("0"));
    }

    // Another buyer obtained the winners or closed the quote meanwhile: the
    // removal is refused in the sheet's wording and nothing goes.
    void removalRefusedAfterAnotherBuyer_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("winners") << "UPDATE dorva_mat.cotacao_compra_material SET vencedor = 1"
                                    " WHERE id_cotacao_compra_fornecedor = 80401"
                                 << Sheet::winnerObtainedMessage();
        QTest::newRow("closed") << "UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 1"
                                   " WHERE id_cotacao_compra_fornecedor = 80402"
                                << participants::closedByAnotherUser();
    }
    void removalRefusedAfterAnotherBuyer() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        exec("DELETE FROM dorva_mat.cotacao_compra_fornecedor WHERE id_cotacao_compra = 804");
        exec("DELETE FROM dorva_mat.solicitacao_compra WHERE numero_processo = 804");
        exec("DELETE FROM dorva_mat.cotacao_compra WHERE id_cotacao_compra = 804");
        exec("DELETE FROM dorva_mat.processo_compra WHERE numero_processo = 804");
        createProcess(804, {1001, 1002}, {101});
        onSheet(804, [&](Sheet &d) {
            exec(change);
            QString said;
            clickAnswering(d.supplierColumn(2)->btnExcluiFornecedor,
                           {yes(), closingsheet::noteText(said)});
            QCOMPARE(said, message);
        });
        QCOMPARE(participants(804), QString("1001:1,1002:2"));
    }

    // The only requisition of a material: the material's row and every
    // participant's quote row of it go, the totals follow.
    void onlyRequisitionRemoved() {
        createProcess(805, {1001, 1002}, {101, 104});
        onSheet(805, [&](Sheet &d) {
            QVERIFY(participants::locateMaterial(d.view(), 101));
            clickAnswering(d.b_ExcluiSolicitacao, {yes()});
            QCOMPARE(d.Q_Material->recordCount(), 1);
            QCOMPARE(participants::currentMaterial(d.view()).toInt(), 104);
        });
        QCOMPARE(testdb::rows(admin(),
                              "SELECT (SELECT count(*) FROM dorva_mat.solicitacao_compra"
                              "         WHERE numero_processo = 805),"
                              " (SELECT count(*) FROM dorva_mat.solicitacao_compra"
                              "   WHERE numero_solicitacao = 80501 AND ano_processo IS NULL),"
                              " (SELECT count(*) FROM dorva_mat.cotacao_compra_material cm"
                              "   JOIN dorva_mat.cotacao_compra_fornecedor cf USING"
                              "   (id_cotacao_compra_fornecedor) WHERE cf.id_cotacao_compra = 805"
                              "   AND cm.codigo_material = 101),"
                              " (SELECT string_agg(valor_total::text, ',' ORDER BY ordem)"
                              "   FROM dorva_mat.cotacao_compra_fornecedor"
                              "  WHERE id_cotacao_compra = 805)"),
                 (QList<QStringList>{{"1", "1", "0", "120,220"}}));
    }

    // One of two requisitions of a material: chosen from the list, it goes;
    // the material stays with the lower quantity, which the open
    // participant now offers while the closed one keeps its offer.
    void oneOfTwoRequisitionsRemoved() {
        createProcess(806, {1001, 1002}, {101, 101}, 1);
        onSheet(806, [&](Sheet &d) {
            QCOMPARE(d.Q_Material->recordCount(), 1);
            clickAnswering(d.b_ExcluiSolicitacao,
                           {yes(), [&](QWidget *modal) {
                                auto *list = qobject_cast<TF_PesquisaGlobal2 *>(modal);
                                QVERIFY(list);
                                plat::Query &rows = *list->Query;
                                bool found = false;
                                for (rows.first(); !rows.eof() && !found;) {
                                    found = rows.fieldByName("Quantidade").asFloat() == 20;
                                    if (!found)
                                        rows.next();
                                }
                                QVERIFY(found);
                                list->B_OK->click();
                            }});
            QCOMPARE(sheetValue(d, "QUANTIDADE_COMPRA", 2).toDouble(), 10.0);
            QCOMPARE(sheetValue(d, "QUANTIDADE_COMPRA", 1).toDouble(), 30.0);
        });
        QCOMPARE(testdb::rows(admin(), "SELECT s.numero_solicitacao, s.numero_processo"
                                       " FROM dorva_mat.solicitacao_compra s"
                                       " WHERE s.numero_solicitacao IN (80601, 80602)"
                                       " ORDER BY 1"),
                 (QList<QStringList>{{"80601", "806"}, {"80602", ""}}));
        QCOMPARE(scalar("SELECT string_agg(cf.ordem || ' ' || trim_scale(cm.quantidade) || ' ' ||"
                        " trim_scale(cm.quantidade_compra), ',' ORDER BY cf.ordem)"
                        " FROM dorva_mat.cotacao_compra_material cm"
                        " JOIN dorva_mat.cotacao_compra_fornecedor cf USING"
                        " (id_cotacao_compra_fornecedor) WHERE cf.id_cotacao_compra = 806"),
                 QString("1 10 30,2 10 10"));
    }

    // Another buyer attaches a script to the participant while the sheet
    // shows the proposal it opened before: opening reads the name and the
    // bytes as stored together (the script, refused as a type that runs),
    // and neither opening nor a save of the header writes the old name
    // back over the stored one.
    void documentChangedByAnotherBuyer() {
        createProcess(808, {1001}, {101});
        exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET anexo = '%PDF-1.4 proposta',"
             " nome_anexo = 'proposta.pdf' WHERE id_cotacao_compra_fornecedor = 80801");
        QStringList opened;
        RequisitionAttachments::setFileOpener([&](const QString &file) {
            opened << QFileInfo(file).fileName();
            return true;
        });
        const auto stored = [this] {
            return scalar("SELECT nome_anexo || ' ' || convert_from(anexo, 'UTF8')"
                          " FROM dorva_mat.cotacao_compra_fornecedor"
                          " WHERE id_cotacao_compra_fornecedor = 80801");
        };
        onSheet(808, [&](Sheet &d) {
            sheet::SupplierColumn &c = *d.supplierColumn(1);
            QTest::mouseClick(c.txtAnexo, Qt::LeftButton);
            QCOMPARE(opened, QStringList{"proposta.pdf"});
            closingsheet::SecondBuyer other(m_lib->database());
            other.exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET anexo = '#!/bin/sh',"
                       " nome_anexo = 'run.sh' WHERE id_cotacao_compra_fornecedor = 80801");
            QString refusal;
            ModalAnswerer box(closingsheet::noteText(refusal));
            QTest::mouseClick(c.txtAnexo, Qt::LeftButton);
            QVERIFY(box.waitDone());
            QVERIFY2(refusal.contains("run.sh"), qPrintable(refusal));
            QCOMPARE(opened, QStringList{"proposta.pdf"});
            QCOMPARE(stored(), QString("run.sh #!/bin/sh"));
            QCOMPARE(c.txtAnexo->text(), QString("run.sh"));

            // A save of the header's terms leaves the document alone.
            other.exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET anexo = 'a;b',"
                       " nome_anexo = 'itens.csv' WHERE id_cotacao_compra_fornecedor = 80801");
            if (!c.Q_Fornecedor->isEditing())
                c.Q_Fornecedor->edit();
            c.Q_Fornecedor->fieldByName("PRAZO_ENTREGA").setValue(7);
            c.Q_Fornecedor->post();
        });
        QCOMPARE(stored(), QString("itens.csv a;b"));
        QCOMPARE(storedQuote(808, 1, "prazo_entrega"), QString("7"));
    }

    void largeDocumentShowsTheOverlay_data() {
        QTest::addColumn<bool>("attaching");
        QTest::newRow("attach") << true;
        QTest::newRow("open") << false;
    }

    // A 20 MB document attached or opened: while its bytes travel (here
    // held up by another session's lock on the participant's row, or on
    // the table for the read, until the check is done) the loading overlay
    // covers the sheet with its message, and the sheet is still painted
    // when asked to; afterwards the overlay is gone and the document
    // stored or opened whole.
    void largeDocumentShowsTheOverlay() {
        QFETCH(bool, attaching);
        const int number = attaching ? 811 : 812;
        const QString participant = QString::number(number * 100 + 1);
        createProcess(number, {1001}, {101});
        const QByteArray content = "%PDF-1.4 " + QByteArray(20 * 1024 * 1024, 'x');
        QTemporaryDir dir;
        const QString path = dir.filePath("catalogo.pdf");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        if (!attaching)
            exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET anexo = convert_to('%PDF-1.4 '"
                 " || repeat('x', 20971520), 'UTF8'), nome_anexo = 'catalogo.pdf'"
                 " WHERE id_cotacao_compra_fornecedor = $1::numeric",
                 {participant});
        QString opened;
        RequisitionAttachments::setFileOpener([&](const QString &file) {
            opened = file;
            return true;
        });
        QString message;
        bool covered = false, painted = false, overlayAfter = true;
        onSheet(number, [&](Sheet &d) {
            sheet::SupplierColumn &c = *d.supplierColumn(1);
            testdb::Connection holder(testdb::connectAdmin(m_lib->database()));
            testdb::exec(holder.get(), "BEGIN");
            if (attaching)
                testdb::exec(holder.get(),
                             "SELECT 1 FROM dorva_mat.cotacao_compra_fornecedor"
                             " WHERE id_cotacao_compra_fornecedor = $1::numeric FOR UPDATE",
                             {participant});
            else
                testdb::exec(holder.get(), "LOCK TABLE dorva_mat.cotacao_compra_fornecedor"
                                           " IN ACCESS EXCLUSIVE MODE");
            const QString holderPid = testdb::scalar(holder.get(), "SELECT pg_backend_pid()");
            // Nothing hangs when the sheet never lets the check run: the
            // holder is ended after a long while.
            std::atomic<bool> released{false};
            std::thread failsafe([&] {
                testdb::Connection own(testdb::connectAdmin(m_lib->database()));
                for (int i = 0; i < 1000 && !released; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (!released)
                    testdb::exec(own.get(), "SELECT pg_terminate_backend($1::int)", {holderPid});
            });
            PaintCount paints(&d);
            int paintsAsked = -1;
            QTimer probe;
            QObject::connect(&probe, &QTimer::timeout, [&] {
                if (released || scalar("SELECT count(*) FROM pg_stat_activity WHERE"
                                       " $1::int = ANY(pg_blocking_pids(pid))",
                                       {holderPid}) == "0")
                    return;
                // The sheet's statement waits on the holder.
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *overlay = qobject_cast<TF_Loading *>(w);
                        overlay && overlay->isVisible()) {
                        message = overlay->pnlMsg->caption();
                        covered = overlay->geometry() == d.frameGeometry();
                    }
                if (paintsAsked < 0) {
                    paintsAsked = paints.count;
                    d.update();
                    return;
                }
                painted = paints.count > paintsAsked;
                if (!painted)
                    return;
                released = true;
                testdb::exec(holder.get(), "COMMIT");
            });
            probe.start(10);
            if (attaching)
                clickAnswering(c.btnAdicDocumento, {choose(path)});
            else
                QTest::mouseClick(c.txtAnexo, Qt::LeftButton);
            probe.stop();
            released = true;
            failsafe.join();
            overlayAfter = false;
            for (QWidget *w : QApplication::topLevelWidgets())
                overlayAfter = overlayAfter || (qobject_cast<TF_Loading *>(w) && w->isVisible());
            QCOMPARE(c.txtAnexo->text(), QString("catalogo.pdf"));
        });
        QCOMPARE(message, attaching ? QString("Anexando documento. Por favor aguarde...")
                                    : QString("Abrindo documento. Por favor aguarde..."));
        QVERIFY(covered);
        QVERIFY(painted);
        QVERIFY(!overlayAfter);
        QCOMPARE(scalar("SELECT nome_anexo || ' ' || length(anexo) FROM"
                        " dorva_mat.cotacao_compra_fornecedor"
                        " WHERE id_cotacao_compra_fornecedor = $1::numeric",
                        {participant}),
                 "catalogo.pdf " + QString::number(content.size()));
        if (!attaching) {
            QFile written(opened);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.size(), qint64(content.size()));
        }
    }

    // A column's document: attached from the file chosen, opened from the
    // user's own folder, removed; a failing attach keeps what was stored,
    // and a type that could run is never opened.
    void columnDocument() {
        createProcess(807, {1001}, {101});
        QTemporaryDir dir;
        const QString path = dir.filePath("proposta.pdf");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 proposta");
        }
        QString opened;
        RequisitionAttachments::setFileOpener([&](const QString &file) {
            opened = file;
            return true;
        });
        onSheet(807, [&](Sheet &d) {
            sheet::SupplierColumn &c = *d.supplierColumn(1);
            clickAnswering(c.btnAdicDocumento, {choose(path)});
            QCOMPARE(c.txtAnexo->text(), QString("proposta.pdf"));
            QCOMPARE(scalar("SELECT nome_anexo || ' ' || length(anexo) FROM"
                            " dorva_mat.cotacao_compra_fornecedor"
                            " WHERE id_cotacao_compra_fornecedor = 80701"),
                     QString("proposta.pdf 17"));
            QVERIFY(c.Q_Fornecedor->isEditing());

            QTest::mouseClick(c.txtAnexo, Qt::LeftButton);
            QCOMPARE(QFileInfo(opened).fileName(), QString("proposta.pdf"));
            QCOMPARE(QFileInfo(opened).absolutePath(), RequisitionAttachments::temporaryFolder());
            QFile written(opened);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), QByteArray("%PDF-1.4 proposta"));

            // A statement that fails stores nothing and shows what is stored.
            exec("ALTER TABLE dorva_mat.cotacao_compra_fornecedor ADD CONSTRAINT"
                 " test_refused_name CHECK (nome_anexo <> 'recusado.pdf') NOT VALID");
            const QString refused = dir.filePath("recusado.pdf");
            QVERIFY(QFile::copy(path, refused));
            QString said;
            clickAnswering(c.btnAdicDocumento, {choose(refused), closingsheet::noteText(said)});
            exec("ALTER TABLE dorva_mat.cotacao_compra_fornecedor DROP CONSTRAINT"
                 " test_refused_name");
            QVERIFY2(said.startsWith("Erro ao Anexar o Arquivo. Por favor verifique."),
                     qPrintable(said));
            QCOMPARE(c.txtAnexo->text(), QString("proposta.pdf"));
            QCOMPARE(scalar("SELECT nome_anexo FROM dorva_mat.cotacao_compra_fornecedor"
                            " WHERE id_cotacao_compra_fornecedor = 80701"),
                     QString("proposta.pdf"));

            // A program is stored but never written out to be opened.
            const QString program = dir.filePath("proposta.exe");
            QVERIFY(QFile::copy(path, program));
            clickAnswering(c.btnAdicDocumento, {choose(program)});
            opened.clear();
            QString refusal;
            ModalAnswerer box(closingsheet::noteText(refusal));
            QTest::mouseClick(c.txtAnexo, Qt::LeftButton);
            QVERIFY(box.waitDone());
            QVERIFY(opened.isEmpty());
            QVERIFY(!QFile::exists(RequisitionAttachments::temporaryFolder() + "/proposta.exe"));

            c.btnExcDocumento->click();
            QCOMPARE(c.txtAnexo->text(), QString("Nenhum"));
            QCOMPARE(scalar("SELECT coalesce(nome_anexo, '-') || ' ' || (anexo IS NULL) FROM"
                            " dorva_mat.cotacao_compra_fornecedor"
                            " WHERE id_cotacao_compra_fornecedor = 80701"),
                     QString("- true"));
        });
    }

    // The server ends the session while the buyer picks a supplier: the
    // pick and the sheet's rebuilding after it meet the same lost
    // connection, which the buyer is told once.
    void lostConnectionToldOnce() {
        createProcess(810, {1005, 1001}, {101, 105});
        onOwnSession([&](const QString &pid) {
            onSheet(810, [&](Sheet &d) {
                closingsheet::Told told;
                ModalAnswerer answer([&](QWidget *modal) {
                    auto *search = qobject_cast<TF_CotacaoCompraDetalheParticipante *>(modal);
                    QVERIFY(search);
                    selectSuppliers(search->DBGrid2, {1008});
                    exec("SELECT pg_terminate_backend($1::int)", {pid});
                    search->B_OK->click();
                    QTest::qWait(100);
                    if (search->isVisible())
                        search->close();
                });
                const QStringList shown = told.after([&] { d.btnAdicionaFornecedor->click(); });
                QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
                QCOMPARE(shown, QStringList{plat::connectionLostText(1)});
                // Without the connection the sheet still closes.
                told.after([&] { d.close(); });
                if (d.isVisible())
                    told.after([&] { d.close(); });
            });
        });
        QCOMPARE(participants(810), QString("1005:1,1001:2"));
    }
};

QTEST_MAIN(tst_QuotationParticipants)
#include "tst_QuotationParticipants.moc"
