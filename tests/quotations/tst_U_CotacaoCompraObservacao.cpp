// The observations of a participant, opened from its column of the
// quotation sheet as the buyer does: the buyer's note saved with the quote,
// the supplier's shown, the change log annotated in its grid (a note edited
// and stored whole, however long), nothing editable on a closed quote, and
// the printed report with its three sections.

#include "ClosingSheetFixture.h"
#include "LayoutCheck.h"
#include "SupplierColumn.h"
#include "U_CotacaoCompraObservacao.h"
#include "dbcontrols/DBMemo.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "reports/ReportDocument.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QLineEdit>

namespace {

using Body = std::function<void(TF_CotacaoCompraObservacao &)>;

// A note longer than the grid's old cut of 250 characters, accents and all.
QString longNote() {
    QString note = QStringLiteral("Preço revisto após contraproposta: ");
    while (note.size() < 320)
        note += QStringLiteral("fornecedor mantém o valor só para a quantidade total; ");
    return note.left(320);
}

// The log's OBSERVACAO cell of the row, for the grid's editor.
QModelIndex noteCell(plat::DBGrid *grid, int row) {
    const int column = grid->indexOf(grid->columnByField(QStringLiteral("OBSERVACAO")));
    return grid->model()->index(row, column);
}

// Opens the cell's editor as a double click does; returns it.
QLineEdit *openEditor(plat::DBGrid *grid, int row) {
    grid->setFocus();
    const QModelIndex cell = noteCell(grid, row);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor)
        editor = grid->viewport()->findChild<QLineEdit *>();
    return editor;
}

// Every text laid out on the report's pages, in order.
QStringList reportTexts(plat::Report &report) {
    QStringList texts;
    const plat::ReportDocument document = report.layout();
    for (const plat::ReportPage &page : document.pages)
        for (const plat::ReportPrimitive &p : page.items)
            if (p.kind == plat::ReportPrimitive::Kind::Text && !p.text.isEmpty())
                texts << p.text;
    return texts;
}

} // namespace

class tst_U_CotacaoCompraObservacao : public closingsheet::SheetSuite {
    Q_OBJECT

    // Clicks participant n's observation button on process 731's sheet and
    // runs body while the window is shown (body closes it).
    void onObservations(int n, const Body &body,
                        const std::function<void(TF_CotacaoCompraDetalhe &)> &after = {}) {
        closingsheet::openOnSheet(m_list, 731, [&](TF_CotacaoCompraDetalhe &d) {
            ModalAnswerer answer([&](QWidget *modal) {
                auto *form = qobject_cast<TF_CotacaoCompraObservacao *>(modal);
                QVERIFY2(form, qPrintable(modal->objectName()));
                layoutcheck::showAndSettle(form);
                body(*form);
            });
            d.supplierColumn(n)->btnObservacao->click();
            QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
            if (after)
                after(d);
        });
    }
    // The note of participant 73101's log row of the material and field.
    QString storedNote(const QString &field) {
        return scalar("SELECT l.observacao FROM dorva_mat.cotacao_compra_material_log l"
                      " JOIN dorva_mat.cotacao_compra_material cm"
                      " ON cm.id_cotacao_compra_material = l.id_cotacao_compra_material"
                      " WHERE cm.id_cotacao_compra_fornecedor = 73101 AND l.nome_campo = $1",
                      {field});
    }

private slots:
    void initTestCase();

    void showsParticipantAndLog();
    void noteEditedWhole();
    void onlyEditedNotesWritten();
    void observationSavedWithQuote();
    void closedQuoteEditsNothing();
    void oneWindowForEveryParticipant();
    void reportSections();
};

void tst_U_CotacaoCompraObservacao::initTestCase() {
    SheetSuite::initTestCase();
    createProcess(731, 2, 2);
    // Participant 1's quote is open, with the buyer's note; the supplier
    // changed a price on the web and the buyer a quantity in the sheet.
    exec("UPDATE dorva_mat.cotacao_compra_fornecedor SET encerrada = 0,"
         " observacao = 'Conferir o frete com a transportadora.',"
         " observacao_fornecedor = 'Preço válido para pagamento em 28 dias.'"
         " WHERE id_cotacao_compra_fornecedor = 73101");
    exec("INSERT INTO dorva_mat.cotacao_compra_material_log (id_cotacao_compra_material_log,"
         " id_cotacao_compra_material, data_alteracao, usuario, nome_campo, valor_anterior,"
         " valor_atual, observacao)"
         " SELECT nextval('dorva_mat.sq_cotacao_compra_material_log'),"
         " cm.id_cotacao_compra_material, current_date - 2 + l.hora, l.usuario, l.campo,"
         " l.anterior, l.atual, l.nota"
         " FROM (VALUES (interval '09:30', 'DORVA_WEB', 'VALOR_UNITARIO', '21,9', '20,35', $1),"
         " (interval '10:05', 'COMPRADOR', 'QUANTIDADE_COMPRA', '10', '12', NULL),"
         " (interval '11:40', 'GERENTE', 'MARCA', NULL, 'CHAMEX', 'Marca aprovada.'))"
         " AS l (hora, usuario, campo, anterior, atual, nota)"
         " JOIN dorva_mat.cotacao_compra_material cm ON cm.id_cotacao_compra_fornecedor = 73101"
         " AND cm.codigo_material = 101",
         {longNote()});
}

// The caption names the participant; the web's changes show "Fornecedor";
// both observations shown, the supplier's read-only; only the notes'
// column can be typed in, drawn in its own colour.
void tst_U_CotacaoCompraObservacao::showsParticipantAndLog() {
    onObservations(1, [&](TF_CotacaoCompraObservacao &f) {
        LAYOUT_CHECK(&f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Observações e Histórico - Ferragens Progresso"));
        QCOMPARE(f.DBMemo1->toPlainText(),
                 QStringLiteral("Conferir o frete com a transportadora."));
        QCOMPARE(f.DBMemo2->toPlainText(),
                 QStringLiteral("Preço válido para pagamento em 28 dias."));
        QVERIFY(!f.DBMemo1->isReadOnly());
        QVERIFY(f.DBMemo2->isReadOnly());
        QVERIFY(f.B_Grava->isEnabled());
        QVERIFY(!f.B_Novo->isVisible());
        QCOMPARE(f.Q_Historico->recordCount(), 3);
        QStringList users;
        for (int row = 0; row < 3; ++row)
            users << f.DBGrid1->valueAt(row, QStringLiteral("USUARIO")).toString();
        QCOMPARE(users, (QStringList{"Fornecedor", "COMPRADOR", "GERENTE"}));
        const auto flags = [&](const char *field) {
            const int c = f.DBGrid1->indexOf(f.DBGrid1->columnByField(QLatin1String(field)));
            return f.DBGrid1->model()->index(0, c).flags();
        };
        QVERIFY(flags("OBSERVACAO") & Qt::ItemIsEditable);
        for (const char *field : {"NOME_MATERIAL", "DATA_ALTERACAO", "USUARIO", "NOME_CAMPO",
                                  "VALOR_ANTERIOR", "VALOR_ATUAL"})
            QVERIFY2(!(flags(field) & Qt::ItemIsEditable), field);
        QCOMPARE(noteCell(f.DBGrid1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0xFF, 0xFF, 0xB7));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
}

// The cell's editor holds the whole note of the web's change, not its first
// 250 characters; what the buyer adds is stored after all of it.
void tst_U_CotacaoCompraObservacao::noteEditedWhole() {
    const QString before = storedNote(QStringLiteral("VALOR_UNITARIO"));
    QCOMPARE(before, longNote());
    onObservations(1, [&](TF_CotacaoCompraObservacao &f) {
        QLineEdit *editor = openEditor(f.DBGrid1, 0);
        QVERIFY(editor);
        QCOMPARE(editor->text(), before);
        editor->end(false);
        QTest::keyClicks(editor, QStringLiteral(" Conferido."));
        // Leaving the grid writes the note.
        f.DBMemo1->setFocus();
        QTRY_COMPARE(storedNote(QStringLiteral("VALOR_UNITARIO")),
                     before + QStringLiteral(" Conferido."));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
    QCOMPARE(storedNote(QStringLiteral("VALOR_UNITARIO")).size(), 331);
}

// Moving to another row writes the row left; a note another session wrote
// meanwhile on a row left alone stays, and so does the long note.
void tst_U_CotacaoCompraObservacao::onlyEditedNotesWritten() {
    const QString longOne = storedNote(QStringLiteral("VALOR_UNITARIO"));
    onObservations(1, [&](TF_CotacaoCompraObservacao &f) {
        exec("UPDATE dorva_mat.cotacao_compra_material_log SET observacao = 'Visto pelo gerente.'"
             " WHERE nome_campo = 'MARCA' AND id_cotacao_compra_material IN (SELECT"
             " id_cotacao_compra_material FROM dorva_mat.cotacao_compra_material"
             " WHERE id_cotacao_compra_fornecedor = 73101)");
        QLineEdit *editor = openEditor(f.DBGrid1, 1);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Doze pacotes, conforme almoxarifado."));
        QTest::keyClick(editor, Qt::Key_Return);
        f.DBGrid1->setCurrentIndex(noteCell(f.DBGrid1, 2));
        QCOMPARE(storedNote(QStringLiteral("QUANTIDADE_COMPRA")),
                 QStringLiteral("Doze pacotes, conforme almoxarifado."));
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
    QCOMPARE(storedNote(QStringLiteral("MARCA")), QStringLiteral("Visto pelo gerente."));
    QCOMPARE(storedNote(QStringLiteral("VALOR_UNITARIO")), longOne);
}

// The buyer's observation is stored with the participant's quote on
// "Grava"; the supplier's stays as it was.
void tst_U_CotacaoCompraObservacao::observationSavedWithQuote() {
    onObservations(1, [&](TF_CotacaoCompraObservacao &f) {
        f.DBMemo1->setFocus();
        f.DBMemo1->selectAll();
        QTest::keyClicks(f.DBMemo1, QStringLiteral("Frete incluso, confirmado por e-mail."));
        // Nothing is asked or refused on the way.
        QString box;
        ModalAnswerer unexpected(closingsheet::noteText(box), 2000);
        f.B_Grava->click();
        QTRY_VERIFY(!f.isVisible());
        unexpected.takeError();
        QVERIFY2(box.isEmpty(), qPrintable(box));
    });
    QCOMPARE(scalar("SELECT observacao || ' | ' || observacao_fornecedor"
                    " FROM dorva_mat.cotacao_compra_fornecedor"
                    " WHERE id_cotacao_compra_fornecedor = 73101"),
             QStringLiteral("Frete incluso, confirmado por e-mail. | "
                            "Preço válido para pagamento em 28 dias."));
}

// With the participant's quote closed nothing can be saved or typed.
void tst_U_CotacaoCompraObservacao::closedQuoteEditsNothing() {
    onObservations(2, [&](TF_CotacaoCompraObservacao &f) {
        QVERIFY(!f.B_Grava->isEnabled());
        QVERIFY(!f.Grava1->isEnabled());
        QVERIFY(f.DBMemo1->isReadOnly());
        QVERIFY(f.DBGrid1->isReadOnly());
        f.B_Sair->click();
        QTRY_VERIFY(!f.isVisible());
    });
}

// The sheet keeps one observation window for all its participants, and
// each opening shows that participant's.
void tst_U_CotacaoCompraObservacao::oneWindowForEveryParticipant() {
    closingsheet::openOnSheet(m_list, 731, [&](TF_CotacaoCompraDetalhe &d) {
        QList<QPointer<QWidget>> seen;
        QStringList titles;
        for (int n : {1, 2}) {
            ModalAnswerer answer([&](QWidget *modal) {
                seen << modal;
                titles << modal->windowTitle();
                modal->close();
            });
            d.supplierColumn(n)->btnObservacao->click();
            QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
        }
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0] && seen[0] == seen[1]);
        QCOMPARE(seen[0]->parent(), &d);
        QCOMPARE(titles, (QStringList{"Observações e Histórico - Ferragens Progresso",
                                      "Observações e Histórico - Rolamentos Paraná"}));
    });
}

// The report: the changes with their whole notes, then the buyer's and the
// supplier's observations; a participant without changes prints only the
// two observations.
void tst_U_CotacaoCompraObservacao::reportSections() {
    QStringList withLog, withoutLog;
    for (int n : {1, 2})
        onObservations(n, [&](TF_CotacaoCompraObservacao &f) {
            ModalAnswerer preview([&](QWidget *modal) {
                (n == 1 ? withLog : withoutLog) = reportTexts(f.ppReport1);
                modal->close();
            });
            f.B_Print->click();
            QVERIFY2(preview.waitDone(), qPrintable(preview.error()));
            f.B_Sair->click();
            QTRY_VERIFY(!f.isVisible());
        });
    const QString joined = withLog.join(u'\n');
    QVERIFY2(withLog.contains(QStringLiteral("Observações e Histórico do Processo 2026/731")),
             qPrintable(joined));
    QVERIFY(withLog.contains(QStringLiteral("Ferragens Progresso")));
    const qsizetype changes = withLog.indexOf(QStringLiteral("Histórico Alterações Materiais"));
    const qsizetype proposal = withLog.indexOf(QStringLiteral("Observações Proposta"));
    const qsizetype supplier = withLog.indexOf(QStringLiteral("Observações Fornecedor"));
    QVERIFY2(changes >= 0 && changes < proposal && proposal < supplier, qPrintable(joined));
    QVERIFY(withLog.contains(QStringLiteral("Fornecedor")));
    // The whole note, however the memo wraps it.
    QVERIFY2(QString(joined).remove(u'\n').remove(u' ').contains(
                 storedNote(QStringLiteral("VALOR_UNITARIO")).remove(u' ')),
             qPrintable(joined));
    QVERIFY(!withoutLog.contains(QStringLiteral("Histórico Alterações Materiais")));
    QVERIFY(withoutLog.contains(QStringLiteral("Observações Proposta")));
    QVERIFY(withoutLog.contains(QStringLiteral("Observações Fornecedor")));
    QVERIFY(!withoutLog.contains(QStringLiteral("Material")));
}

QTEST_MAIN(tst_U_CotacaoCompraObservacao)
#include "tst_U_CotacaoCompraObservacao.moc"
