-- Demo companies; company 1 carries a small PNG logo (16 x 16 pixels).
INSERT INTO dorva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, logotipo) VALUES
    (1, 'Comércio de Peças Ação Ltda', 'Peças Ação', '11222333000181',
     '\x89504e470d0a1a0a0000000d4948445200000010000000100802000000909168360000002b4944415478da63f84f2260a0a306f9f81578104e0d9f369a6025b16bc0a57ad4064a6d2021e2064de20300bba15b43e8ac63d60000000049454e44ae426082'),
    (2, 'Indústria Metalúrgica São João S.A.', 'Metalúrgica São João', '44555666000172', NULL),
    (7, 'Distribuidora Irmãos Conceição Ltda', 'Irmãos Conceição', '77888999000163', NULL);
