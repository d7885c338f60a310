#pragma once

// The generated quotation both quotation benchmarks start from: materials
// 100001 on, suppliers 1001 on, the process opened today in company 1 and
// one requisition per material. Each benchmark adds its own participants
// and prices.

#include "LibraryFixture.h"
#include "TestDb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTimer>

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

// While it lives, says Yes to every question the sheet asks and closes the
// closing form as it shows the orders.
class AnsweringYes {
public:
    AnsweringYes() {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *yes = modal->findChild<QAbstractButton *>(QStringLiteral("Yes")))
                yes->click();
            else if (modal->objectName() == QLatin1String("F_CotacaoCompraDetalheFechamento"))
                modal->close();
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

} // namespace bench
