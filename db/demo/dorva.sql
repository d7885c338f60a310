-- Demo data of DORVA: configuration and the demo users' rights.
INSERT INTO dorva.config_dorva
       (ativa_log_auditoria, plano_contas_unificado, utiliza_grupo_contas, utiliza_baixa_solicit_compra)
VALUES (0, 0, 0, 0);

-- COMPRADOR and GERENTE may do everything, CONSULTA only look; DORVA has no
-- row (rights granted).
INSERT INTO dorva.direito_usuario (usuario, no_insert, no_update, no_delete) VALUES
    ('COMPRADOR', 0, 0, 0),
    ('CONSULTA', 1, 1, 1),
    ('GERENTE', 0, 0, 0);

-- Companies each user may work in.
-- COMPRADOR buys for companies 1 and 2, CONSULTA looks at company 1 only.
INSERT INTO dorva.empresa_usuario (usuario, codigo_empresa) VALUES
    ('DORVA', 1), ('DORVA', 2), ('DORVA', 7),
    ('COMPRADOR', 1), ('COMPRADOR', 2),
    ('CONSULTA', 1),
    ('GERENTE', 1), ('GERENTE', 2), ('GERENTE', 7);

-- Notification processes and auto texts.
INSERT INTO dorva.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES
    (1, 'Financeiro', 'financeiro@dorva.example'),
    (2, 'Compras', 'compras@dorva.example');

INSERT INTO dorva.auto_texto (id_auto_texto, id_processo_notificacao, assunto, mensagem) VALUES
    (1, 2, 'Cotação de Compra <NUMERO_PROCESSO>',
     'Prezado(a) <NOME_VENDEDOR>, a <RAZAO_SOCIAL_EMPRESA> convida a <RAZAO_SOCIAL_FORNECEDOR> '
     'a cotar o processo <NUMERO_PROCESSO>: <LINK_COTACAO>. Anexo: <LISTA_ANEXO>. '
     'Atenciosamente, <NOME_COMPRADOR> (<E_MAIL_COMPRADOR>), <FONE_EMPRESA>.'),
    (2, 2, 'Ordem de Compra <NUMERO_ORDEM_COMPRA>',
     'Prezado(a) <NOME_VENDEDOR>, segue a ordem de compra <NUMERO_ORDEM_COMPRA> do processo '
     '<NUMERO_PROCESSO>. Anexos: <LISTA_ANEXO>. Entrega em <ENDERECO_EMPRESA>. '
     'Atenciosamente, <NOME_COMPRADOR>.'),
    (3, 1, 'Aviso de pagamento', 'Informamos o pagamento dos títulos em aberto.');
SELECT setval('dorva.sq_auto_texto', 3);

-- ===== Purchase requisitions: configuration =====
-- Requisitions may be written off; the date of a requisition may be
-- changed; the expected delivery follows the material's lead time.
UPDATE dorva.config_dorva
   SET utiliza_baixa_solicit_compra = 1,
       data_solicitacao_compra = 1,
       utiliza_replicacao_dados = 0,
       utiliza_lead_time = 1;
-- ===== end of purchase requisitions =====
