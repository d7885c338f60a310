#pragma once

// The generated quotation both quotation benchmarks start from: materials
// 100001 on, suppliers 1001 on, the process opened today in company 1 and
// one requisition per material. Each benchmark adds its own participants
// and prices.

#include "LibraryFixture.h"
#include "TestDb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdio>

namespace bench {

struct GeneratedQuotation {
    LibraryFixture &lib;
    int numero;
    int participantes;
    int materiais;

    // Runs sql with $1, $2 and $3 replaced by the process number, the
    // participants and the materials: whole numbers of the benchmark's own.
    void run(const QString &sql) const {
        testdb::exec(lib.admin(), QString(sql)
                                      .replace(QStringLiteral("$1"), QString::number(numero))
                                      .replace(QStringLiteral("$2"), QString::number(participantes))
                                      .replace(QStringLiteral("$3"), QString::number(materiais)));
    }

    void processWithRequisitions() const {
        run("INSERT INTO dorva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo,"
            " codigo_unidade_medida)"
            " SELECT 100000 + m, 'MATERIAL GERADO ' || lpad(m::text, 4, '0'), 1, 1, 'UN'"
            " FROM generate_series(1, $3) m ON CONFLICT DO NOTHING");
        run("INSERT INTO dorva_mat.fornecedor (codigo_fornecedor, razao_social)"
            " SELECT 1000 + j, 'FORNECEDOR GERADO ' || j FROM generate_series(1, $2) j"
            " ON CONFLICT DO NOTHING");
        run("INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo, data_abertura,"
            " descricao, situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega,"
            " redespacho) VALUES (2026, $1, current_date, 'BENCHMARK $2 X $3', 'D', 'COMPRADOR',"
            " 1, 1, 0)");
        run("INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, "
            "numero_processo)"
            " VALUES ($1, 2026, $1)");
        run("INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, tipo,"
            " forma, codigo_empresa, data, codigo_material, quantidade, codigo_unidade_medida,"
            " aprovado, codigo_funcionario, ano_processo, numero_processo)"
            " SELECT 2026, $1 * 10000 + m, 1, 1, 1, current_date, 100000 + m, 10, 'UN', 'S', 1,"
            " 2026, $1 FROM generate_series(1, $3) m");
    }
};

// While it lives, says Yes to every question the windows ask and closes the
// closing form as it shows the orders. A box it cannot say Yes to (a
// refusal, a warning, an error) and the error window are closed and their
// texts kept, so that the benchmark goes on, ends and says what it was told.
class AnsweringYes {
public:
    AnsweringYes() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *yes = modal->findChild<QAbstractButton *>(QStringLiteral("Yes"))) {
                yes->click();
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                m_unanswered << box->text();
                QAbstractButton *out = box->escapeButton();
                if (!out && !box->buttons().isEmpty())
                    out = box->buttons().constFirst();
                if (out)
                    out->click();
                else
                    box->reject();
            } else if (modal->objectName() == QLatin1String("F_CotacaoCompraDetalheFechamento")) {
                modal->close();
            } else if (modal->objectName() == QLatin1String("F_Erro")) {
                const auto *text = modal->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
                m_unanswered << (text ? text->toPlainText() : modal->windowTitle());
                modal->close();
            }
        });
        m_timer.start(5);
    }

    // The texts of the boxes it closed without a Yes, in order.
    QStringList unanswered() const { return m_unanswered; }

    // Prints those texts under `what`; whether there were any.
    bool printUnanswered(const char *what) const {
        if (m_unanswered.isEmpty())
            return false;
        std::printf("%s: %d box(es) not answered Yes:\n", what, int(m_unanswered.size()));
        for (const QString &text : m_unanswered)
            std::printf("  %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
        return true;
    }

private:
    QTimer m_timer;
    QStringList m_unanswered;
};

} // namespace bench
