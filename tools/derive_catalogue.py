#!/usr/bin/env python3
"""Derive ORBEL's initial food catalogue from the USDA SR21 data files.

Usage:
    python3 tools/derive_catalogue.py /path/to/usda-sr21 > data/catalogo.sql

Reads ABBREV.txt (nutrient values per 100 g of edible portion) for the
hand-picked foods listed below and writes the SQL that fills the tables
`marcas` and `alimentos`.  The output is deterministic: same input, same
bytes.  Any problem with the source data (a chosen NDB number that is not
there, a required value that is empty, a clash of names, ...) stops the
script with a message on stderr and a non-zero exit status, so a broken
catalogue is never written silently.
"""

import os
import sys
from decimal import Decimal, ROUND_HALF_EVEN

SOURCE_COMMENT = ("-- Source: USDA National Nutrient Database for Standard "
                  "Reference, Release 21 (SR21), public domain; derived by "
                  "tools/derive_catalogue.py")

# Brand 1 is the generic brand every catalogue food belongs to; the others
# are neutral names offered to the user for the foods they add themselves.
BRANDS = [
    (1, "GENERICO"),
    (2, "CAMPO VERDE"),
    (3, "DON ANSELMO"),
    (4, "LACTEOS DEL SUR"),
    (5, "MAR AZUL"),
    (6, "LA HUERTA"),
    (7, "DULCE HOGAR"),
]
GENERIC_BRAND = 1

# Every food is stored for a reference quantity of 100 g (100 ml for drinks;
# SR21 gives values per 100 g and we take 100 g of a drink as 100 ml).
REFERENCE_QUANTITY = 100

# 0-based field indexes in ABBREV.txt.
F_NDB = 0
F_KCAL = 3
F_PROTEIN = 4
F_FAT = 5
F_CARB = 7
F_FIBER = 8
F_SUGAR = 9
F_POTASSIUM = 14
F_SODIUM = 15
F_FA_SAT = 42
F_FA_MONO = 43
F_FA_POLY = 44
F_CHOLESTEROL = 45
ABBREV_FIELDS = 51

# Values a chosen food must have; the others are written as 0 when SR21
# does not know them.
REQUIRED = {
    F_KCAL: "Energ_Kcal",
    F_PROTEIN: "Protein",
    F_FAT: "Lipid_Tot",
    F_CARB: "Carbohydrt",
    F_SODIUM: "Sodium",
    F_POTASSIUM: "Potassium",
}

MAX_NAME = 100
MAX_PORTION = 80

# Hand-picked foods, grouped by kind.  Each entry:
#   (SR21 NDB_No, natural Spanish name, household portion, is a drink)
# Drinks are measured in millilitres, so their portion is given in ml.
FOODS = [
    ("frutas", [
        ("09040", "Plátano", "1 unidad mediana (118 g)", False),
        ("09003", "Manzana", "1 unidad mediana (182 g)", False),
        ("09252", "Pera", "1 unidad mediana (178 g)", False),
        ("09200", "Naranja", "1 unidad mediana (131 g)", False),
        ("09218", "Mandarina", "1 unidad mediana (88 g)", False),
        ("09150", "Limón", "1 unidad (58 g)", False),
        ("09159", "Limón verde", "1 unidad (67 g)", False),
        ("09132", "Uvas", "1 taza (151 g)", False),
        ("09316", "Fresas", "1 taza (152 g)", False),
        ("09236", "Melocotón", "1 unidad mediana (150 g)", False),
        ("09191", "Nectarina", "1 unidad mediana (142 g)", False),
        ("09021", "Albaricoque", "1 unidad (35 g)", False),
        ("09279", "Ciruela", "1 unidad (66 g)", False),
        ("09070", "Cerezas", "1 taza (138 g)", False),
        ("09326", "Sandía", "1 tajada (286 g)", False),
        ("09181", "Melón cantalupo", "1 taza en cubos (160 g)", False),
        ("09184", "Melón verde", "1 tajada (125 g)", False),
        ("09266", "Piña", "1 rodaja (84 g)", False),
        ("09176", "Mango", "1 unidad sin piel ni hueso (207 g)", False),
        ("09226", "Papaya", "1 taza en cubos (140 g)", False),
        ("09148", "Kiwi", "1 unidad mediana (76 g)", False),
        ("09037", "Aguacate", "1 unidad (201 g)", False),
        ("09089", "Higo", "1 unidad mediana (50 g)", False),
        ("09111", "Pomelo", "1/2 unidad mediana (128 g)", False),
        ("09302", "Frambuesas", "1 taza (123 g)", False),
        ("09050", "Arándanos", "1 taza (148 g)", False),
        ("09042", "Moras", "1 taza (144 g)", False),
        ("09286", "Granada", "1 unidad (282 g)", False),
        ("09139", "Guayaba", "1 unidad (55 g)", False),
        ("09231", "Maracuyá", "1 unidad (18 g)", False),
        ("09277", "Plátano macho", "1 unidad mediana (179 g)", False),
        ("09296", "Membrillo", "1 unidad (92 g)", False),
        ("09062", "Chirimoya", "1 unidad sin piel ni semillas (312 g)", False),
        ("09298", "Pasas", "1 cajita (43 g)", False),
        ("09087", "Dátiles", "1 unidad sin hueso (7 g)", False),
        ("09291", "Ciruelas pasas", "1 unidad sin hueso (10 g)", False),
    ]),
    ("verduras y hortalizas", [
        ("11529", "Tomate", "1 unidad mediana (123 g)", False),
        ("11252", "Lechuga iceberg", "1 taza picada (72 g)", False),
        ("11251", "Lechuga romana", "1 taza picada (47 g)", False),
        ("11282", "Cebolla", "1 unidad mediana (110 g)", False),
        ("11215", "Ajo", "1 diente (3 g)", False),
        ("11124", "Zanahoria", "1 unidad mediana (61 g)", False),
        ("11354", "Patata", "1 unidad mediana (213 g)", False),
        ("11367", "Patata hervida", "1 unidad mediana (167 g)", False),
        ("11403", "Patatas fritas al horno", "10 tiras (50 g)", False),
        ("11507", "Batata", "1 unidad mediana (130 g)", False),
        ("11134", "Yuca", "1 taza (206 g)", False),
        ("11821", "Pimiento rojo", "1 unidad mediana (119 g)", False),
        ("11333", "Pimiento verde", "1 unidad mediana (119 g)", False),
        ("11670", "Chile verde", "1 unidad (45 g)", False),
        ("11205", "Pepino", "1/2 taza en rodajas (52 g)", False),
        ("11477", "Calabacín", "1 unidad mediana (196 g)", False),
        ("11209", "Berenjena", "1 taza en cubos (82 g)", False),
        ("11422", "Calabaza", "1 taza en cubos (116 g)", False),
        ("11149", "Chayote", "1 taza en trozos (132 g)", False),
        ("11457", "Espinaca", "1 taza (30 g)", False),
        ("11147", "Acelga", "1 taza (36 g)", False),
        ("11213", "Escarola", "1/2 taza picada (25 g)", False),
        ("11109", "Repollo", "1 taza picado (89 g)", False),
        ("11135", "Coliflor", "1 taza (100 g)", False),
        ("11090", "Brócoli", "1 taza picado (91 g)", False),
        ("11098", "Coles de Bruselas", "1 taza (88 g)", False),
        ("11052", "Judías verdes", "1 taza (110 g)", False),
        ("11304", "Guisantes", "1 taza (145 g)", False),
        ("11168", "Maíz dulce cocido", "1 mazorca mediana (103 g)", False),
        ("11260", "Champiñones", "1 taza en trozos (70 g)", False),
        ("11011", "Espárragos", "5 unidades medianas (80 g)", False),
        ("11007", "Alcachofa", "1 unidad mediana (128 g)", False),
        ("11246", "Puerro", "1 unidad (89 g)", False),
        ("11143", "Apio", "1 tallo mediano (40 g)", False),
        ("11080", "Remolacha", "1 unidad (82 g)", False),
        ("11429", "Rábano", "1/2 taza en rodajas (58 g)", False),
        ("11297", "Perejil", "1 cucharada picado (4 g)", False),
        ("09195", "Aceitunas verdes", "10 unidades (27 g)", False),
        ("11549", "Salsa de tomate", "1/2 taza (123 g)", False),
    ]),
    ("cereales, pan, pasta y arroz", [
        ("18069", "Pan blanco de molde", "1 rebanada (25 g)", False),
        ("18075", "Pan integral de molde", "1 rebanada (28 g)", False),
        ("18029", "Pan de barra", "1 trozo (64 g)", False),
        ("18060", "Pan de centeno", "1 rebanada (32 g)", False),
        ("18350", "Pan de hamburguesa", "1 unidad (43 g)", False),
        ("18041", "Pan de pita", "1 unidad grande (60 g)", False),
        ("18239", "Cruasán", "1 unidad mediana (57 g)", False),
        ("18228", "Galletas saladas", "5 unidades (15 g)", False),
        ("18363", "Tortilla de maíz", "1 unidad (24 g)", False),
        ("18364", "Tortilla de harina de trigo", "1 unidad mediana (30 g)", False),
        ("20044", "Arroz blanco crudo", "1/4 taza (46 g)", False),
        ("20045", "Arroz blanco cocido", "1 taza (158 g)", False),
        ("20036", "Arroz integral crudo", "1/4 taza (46 g)", False),
        ("20037", "Arroz integral cocido", "1 taza (195 g)", False),
        ("20120", "Espaguetis secos", "1 ración (57 g)", False),
        ("20121", "Espaguetis cocidos", "1 taza (140 g)", False),
        ("20099", "Macarrones secos", "1 ración (57 g)", False),
        ("20100", "Macarrones cocidos", "1 taza (140 g)", False),
        ("20109", "Fideos al huevo secos", "1 taza (38 g)", False),
        ("20081", "Harina de trigo", "1 taza (125 g)", False),
        ("20022", "Harina de maíz", "1 taza (159 g)", False),
        ("08120", "Copos de avena", "1/3 taza (27 g)", False),
        ("08076", "Copos de maíz", "1 taza (28 g)", False),
        ("20029", "Cuscús cocido", "1 taza (157 g)", False),
        ("20035", "Quinoa cruda", "1/4 taza (43 g)", False),
        ("20005", "Cebada perlada", "1/4 taza (50 g)", False),
    ]),
    ("legumbres", [
        ("16069", "Lentejas secas", "1/4 taza (48 g)", False),
        ("16070", "Lentejas cocidas", "1 taza (198 g)", False),
        ("16056", "Garbanzos secos", "1/4 taza (50 g)", False),
        ("16057", "Garbanzos cocidos", "1 taza (164 g)", False),
        ("16014", "Frijoles negros secos", "1/4 taza (49 g)", False),
        ("16015", "Frijoles negros cocidos", "1 taza (172 g)", False),
        ("16033", "Frijoles rojos cocidos", "1 taza (177 g)", False),
        ("16043", "Frijoles pintos cocidos", "1 taza (171 g)", False),
        ("16049", "Alubias blancas secas", "1/4 taza (51 g)", False),
        ("16050", "Alubias blancas cocidas", "1 taza (179 g)", False),
        ("16086", "Guisantes secos cocidos", "1 taza (196 g)", False),
        ("16353", "Habas cocidas", "1 taza (170 g)", False),
        ("16126", "Tofu firme", "1/4 de bloque (81 g)", False),
    ]),
    ("lácteos", [
        ("01116", "Yogur natural", "1 envase (125 g)", False),
        ("01117", "Yogur natural bajo en grasa", "1 envase (125 g)", False),
        ("01120", "Yogur de frutas", "1 envase (125 g)", False),
        ("01009", "Queso cheddar", "1 loncha (28 g)", False),
        ("01026", "Queso mozzarella", "1 porción (28 g)", False),
        ("01032", "Queso parmesano rallado", "1 cucharada (5 g)", False),
        ("01040", "Queso suizo", "1 loncha (28 g)", False),
        ("01022", "Queso gouda", "1 porción (28 g)", False),
        ("01018", "Queso edam", "1 porción (28 g)", False),
        ("01019", "Queso feta", "1 cuña (38 g)", False),
        ("01157", "Queso de cabra", "1 porción (28 g)", False),
        ("01167", "Queso chihuahua", "1 loncha (28 g)", False),
        ("01165", "Queso añejo", "1 porción (28 g)", False),
        ("01012", "Queso cottage", "1/2 taza (113 g)", False),
        ("01036", "Ricota", "1/2 taza (124 g)", False),
        ("01017", "Queso crema", "1 cucharada (15 g)", False),
        ("01053", "Nata para montar", "1 cucharada (15 g)", False),
        ("01056", "Crema agria", "1 cucharada (12 g)", False),
        ("01095", "Leche condensada", "1 cucharada (19 g)", False),
        ("01096", "Leche evaporada", "1/2 taza (126 g)", False),
    ]),
    ("huevos", [
        ("01123", "Huevo", "1 unidad grande (50 g)", False),
        ("01129", "Huevo duro", "1 unidad grande (50 g)", False),
        ("01128", "Huevo frito", "1 unidad grande (46 g)", False),
        ("01131", "Huevo escalfado", "1 unidad grande (50 g)", False),
        ("01132", "Huevos revueltos", "1 unidad grande (61 g)", False),
        ("01124", "Clara de huevo", "1 clara grande (33 g)", False),
        ("01125", "Yema de huevo", "1 yema grande (17 g)", False),
    ]),
    ("carne de vacuno", [
        ("23572", "Carne picada de vacuno", "1 ración (100 g)", False),
        ("23562", "Carne picada de vacuno magra", "1 ración (100 g)", False),
        ("13929", "Filete de solomillo alto de vacuno", "1 filete (150 g)", False),
        ("13917", "Solomillo de vacuno", "1 filete (150 g)", False),
        ("13970", "Falda de vacuno", "1 ración (150 g)", False),
        ("13879", "Redondo de vacuno", "1 ración (150 g)", False),
        ("13023", "Pecho de vacuno", "1 ración (150 g)", False),
        ("13147", "Costillas de vacuno", "1 ración (150 g)", False),
        ("13325", "Hígado de vacuno", "1 filete (100 g)", False),
    ]),
    ("carne de cerdo", [
        ("10020", "Lomo de cerdo", "1 ración (150 g)", False),
        ("10062", "Chuleta de cerdo deshuesada", "1 chuleta (185 g)", False),
        ("10218", "Solomillo de cerdo", "1 ración (150 g)", False),
        ("10070", "Paleta de cerdo", "1 ración (150 g)", False),
        ("10008", "Pierna de cerdo", "1 ración (150 g)", False),
        ("10088", "Costillas de cerdo", "1 ración (150 g)", False),
        ("10005", "Panceta de cerdo", "1 loncha (30 g)", False),
        ("10219", "Carne picada de cerdo", "1 ración (100 g)", False),
        ("10123", "Beicon", "2 lonchas (30 g)", False),
        ("07029", "Jamón cocido", "2 lonchas (56 g)", False),
        ("07028", "Jamón cocido extra magro", "2 lonchas (54 g)", False),
        ("07019", "Chorizo", "1 porción (28 g)", False),
        ("07071", "Salami", "3 lonchas (27 g)", False),
        ("07939", "Salchicha de cerdo", "1 unidad (76 g)", False),
    ]),
    ("aves", [
        ("05006", "Pollo entero con piel", "1 ración (150 g)", False),
        ("05062", "Pechuga de pollo", "1/2 pechuga (118 g)", False),
        ("05064", "Pechuga de pollo asada", "1 ración (100 g)", False),
        ("05066", "Muslo de pollo con piel", "1 unidad sin hueso (73 g)", False),
        ("05091", "Contramuslo de pollo con piel", "1 unidad sin hueso (57 g)", False),
        ("05100", "Alas de pollo", "1 unidad sin hueso (29 g)", False),
        ("05027", "Hígado de pollo", "1 ración (100 g)", False),
        ("05167", "Pavo", "1 ración (150 g)", False),
    ]),
    ("cordero", [
        ("17011", "Pierna de cordero", "1 ración (150 g)", False),
        ("17023", "Chuletas de cordero", "2 chuletas (150 g)", False),
        ("17035", "Paleta de cordero", "1 ración (150 g)", False),
        ("17224", "Carne picada de cordero", "1 ración (100 g)", False),
    ]),
    ("pescados y mariscos", [
        ("15236", "Salmón", "1 filete (150 g)", False),
        ("15015", "Bacalao", "1 filete (150 g)", False),
        ("15018", "Bacalao salado seco", "1 porción (28 g)", False),
        ("15066", "Abadejo", "1 filete (77 g)", False),
        ("15028", "Lenguado", "1 filete (150 g)", False),
        ("15091", "Lubina", "1 filete (129 g)", False),
        ("15101", "Pargo", "1 filete (150 g)", False),
        ("15110", "Pez espada", "1 rodaja (136 g)", False),
        ("15127", "Atún fresco", "1 filete (150 g)", False),
        ("15121", "Atún en agua", "1 lata escurrida (56 g)", False),
        ("15119", "Atún en aceite", "1 lata escurrida (56 g)", False),
        ("15088", "Sardinas en aceite", "1 lata escurrida (92 g)", False),
        ("15046", "Caballa", "1 filete (112 g)", False),
        ("15039", "Arenque", "1 filete (100 g)", False),
        ("15240", "Trucha", "1 filete (79 g)", False),
        ("15261", "Tilapia", "1 filete (150 g)", False),
        ("15001", "Boquerones", "1 ración (85 g)", False),
        ("15002", "Anchoas en aceite", "5 filetes (20 g)", False),
        ("15149", "Gambas", "10 unidades medianas (60 g)", False),
        ("15175", "Calamar", "1 ración (100 g)", False),
        ("15163", "Sepia", "1 ración (100 g)", False),
        ("15166", "Pulpo", "1 ración (100 g)", False),
        ("15164", "Mejillones", "1 taza (150 g)", False),
        ("15157", "Almejas", "1 ración (100 g)", False),
        ("15139", "Cangrejo", "1 ración (85 g)", False),
        ("15147", "Langosta", "1 unidad (150 g)", False),
    ]),
    ("aceites y grasas", [
        ("04053", "Aceite de oliva", "1 cucharada (14 g)", False),
        ("04060", "Aceite de girasol", "1 cucharada (14 g)", False),
        ("04518", "Aceite de maíz", "1 cucharada (14 g)", False),
        ("04582", "Aceite de canola", "1 cucharada (14 g)", False),
        ("01001", "Mantequilla con sal", "1 cucharada (14 g)", False),
        ("01145", "Mantequilla sin sal", "1 cucharada (14 g)", False),
        ("04132", "Margarina", "1 cucharadita (5 g)", False),
        ("04002", "Manteca de cerdo", "1 cucharada (13 g)", False),
        ("04025", "Mayonesa", "1 cucharada (14 g)", False),
    ]),
    ("frutos secos y semillas", [
        ("12061", "Almendras", "1 puñado (28 g)", False),
        ("12155", "Nueces", "7 nueces (28 g)", False),
        ("12120", "Avellanas", "1 puñado (28 g)", False),
        ("12087", "Anacardos", "1 puñado (28 g)", False),
        ("12151", "Pistachos", "1 puñado (28 g)", False),
        ("12131", "Nueces de macadamia", "1 puñado (28 g)", False),
        ("12078", "Nueces de Brasil", "1 puñado (28 g)", False),
        ("12147", "Piñones", "1 cucharada (9 g)", False),
        ("12097", "Castañas", "1 taza (145 g)", False),
        ("16087", "Cacahuetes", "1 puñado (28 g)", False),
        ("16090", "Cacahuetes tostados con sal", "1 puñado (28 g)", False),
        ("16098", "Crema de cacahuete", "2 cucharadas (32 g)", False),
        ("12036", "Pipas de girasol", "1 puñado (28 g)", False),
        ("12014", "Pipas de calabaza", "1 puñado (28 g)", False),
        ("12023", "Semillas de sésamo", "1 cucharada (9 g)", False),
        ("12104", "Coco", "1 taza rallado (80 g)", False),
    ]),
    ("dulces", [
        ("19335", "Azúcar", "1 cucharadita (4 g)", False),
        ("19334", "Azúcar moreno", "1 cucharadita (4 g)", False),
        ("19296", "Miel", "1 cucharada (21 g)", False),
        ("19297", "Mermelada", "1 cucharada (20 g)", False),
        ("19303", "Mermelada de naranja", "1 cucharada (20 g)", False),
        ("19120", "Chocolate con leche", "1 barra (44 g)", False),
        ("19902", "Chocolate negro", "1 porción (28 g)", False),
        ("19165", "Cacao en polvo sin azúcar", "1 cucharada (5 g)", False),
        ("14192", "Cacao soluble azucarado", "1 sobre (28 g)", False),
        ("18150", "Galletas tipo maría", "4 unidades (28 g)", False),
        ("18155", "Galletas de mantequilla", "5 unidades (25 g)", False),
        ("18159", "Galletas con pepitas de chocolate", "1 unidad (12 g)", False),
        ("18178", "Galletas de avena", "1 porción (28 g)", False),
        ("18133", "Bizcocho", "1 porción (38 g)", False),
        ("18151", "Brownie", "1 porción (28 g)", False),
        ("18255", "Rosquilla glaseada", "1 unidad mediana (64 g)", False),
        ("19095", "Helado de vainilla", "1/2 taza (66 g)", False),
        ("19270", "Helado de chocolate", "1/2 taza (58 g)", False),
        ("19168", "Flan de huevo", "1/2 taza (141 g)", False),
        ("19193", "Arroz con leche", "1 envase (113 g)", False),
        ("19173", "Gelatina de frutas", "1/2 taza (135 g)", False),
        ("19107", "Caramelos", "1 unidad (6 g)", False),
    ]),
    ("bebidas", [
        ("01077", "Leche entera", "1 taza (240 ml)", True),
        ("01079", "Leche semidesnatada", "1 taza (240 ml)", True),
        ("01085", "Leche desnatada", "1 taza (240 ml)", True),
        ("01102", "Leche con chocolate", "1 taza (240 ml)", True),
        ("01106", "Leche de cabra", "1 taza (240 ml)", True),
        ("16120", "Bebida de soja", "1 taza (240 ml)", True),
        ("09206", "Zumo de naranja natural", "1 vaso (200 ml)", True),
        ("09207", "Zumo de naranja envasado", "1 vaso (200 ml)", True),
        ("09400", "Zumo de manzana", "1 vaso (200 ml)", True),
        ("09130", "Zumo de uva", "1 vaso (200 ml)", True),
        ("09273", "Zumo de piña", "1 vaso (200 ml)", True),
        ("11540", "Zumo de tomate", "1 vaso (200 ml)", True),
        ("09251", "Néctar de melocotón", "1 vaso (200 ml)", True),
        ("09152", "Zumo de limón", "1 cucharada (15 ml)", True),
        ("14288", "Limonada", "1 vaso (240 ml)", True),
        ("14209", "Café", "1 taza (240 ml)", True),
        ("14210", "Café expreso", "1 taza pequeña (30 ml)", True),
        ("14355", "Té negro", "1 taza (240 ml)", True),
        ("14545", "Manzanilla", "1 taza (240 ml)", True),
        ("14381", "Infusión de hierbas", "1 taza (240 ml)", True),
        ("14400", "Refresco de cola", "1 lata (355 ml)", True),
        ("14145", "Refresco de lima-limón", "1 lata (355 ml)", True),
        ("14136", "Ginger ale", "1 lata (355 ml)", True),
        ("14155", "Tónica", "1 lata (355 ml)", True),
        ("14121", "Agua con gas", "1 vaso (240 ml)", True),
        ("14411", "Agua", "1 vaso (240 ml)", True),
        ("14003", "Cerveza", "1 lata (355 ml)", True),
        ("14006", "Cerveza light", "1 lata (355 ml)", True),
        ("14096", "Vino tinto", "1 copa (150 ml)", True),
        ("14106", "Vino blanco", "1 copa (150 ml)", True),
        ("14037", "Aguardiente (ron, vodka, whisky)", "1 medida (45 ml)", True),
    ]),
    ("condimentos y salsas", [
        ("11935", "Kétchup", "1 cucharada (15 g)", False),
        ("02046", "Mostaza", "1 cucharadita (5 g)", False),
        ("02048", "Vinagre de manzana", "1 cucharada (15 g)", False),
        ("02047", "Sal", "1 cucharadita (6 g)", False),
        ("06931", "Salsa de tomate para pasta", "1/2 taza (128 g)", False),
    ]),
]


class CatalogueError(Exception):
    pass


# Only the acute accents are folded; ñ, ü and the rest are kept as they are.
_ACUTE_FOLD = str.maketrans("ÁÉÍÓÚáéíóú", "AEIOUaeiou")
_ASCII_UPPER = str.maketrans("abcdefghijklmnopqrstuvwxyz",
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ")
_ASCII_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                             "abcdefghijklmnopqrstuvwxyz")


def _trim_controls(text):
    """Remove characters with code <= 32 from both ends."""
    start, end = 0, len(text)
    while start < end and ord(text[start]) <= 32:
        start += 1
    while end > start and ord(text[end - 1]) <= 32:
        end -= 1
    return text[start:end]


def stored_name(name):
    """Name as the program stores it: 'Piña' -> 'PIñA', 'Té negro' -> 'TE NEGRO'."""
    return _trim_controls(name.translate(_ACUTE_FOLD)).translate(_ASCII_UPPER)


def stored_portion(portion):
    """Portion text: trimmed, with only ASCII A-Z turned into a-z."""
    return _trim_controls(portion).translate(_ASCII_LOWER)


def read_abbrev(path):
    """Return {NDB_No: [fields]} from ABBREV.txt (text fields unwrapped)."""
    rows = {}
    with open(path, "r", encoding="latin-1", newline="") as fh:
        for lineno, line in enumerate(fh, 1):
            line = line.rstrip("\r\n")
            if not line:
                continue
            fields = [f[1:-1] if len(f) >= 2 and f[0] == "~" and f[-1] == "~"
                      else f for f in line.split("^")]
            if len(fields) != ABBREV_FIELDS:
                raise CatalogueError(
                    "%s:%d: expected %d fields, found %d"
                    % (path, lineno, ABBREV_FIELDS, len(fields)))
            ndb = fields[F_NDB]
            if ndb in rows:
                raise CatalogueError("%s:%d: NDB number %s appears twice"
                                     % (path, lineno, ndb))
            rows[ndb] = fields
    return rows


def value(fields, index, ndb):
    """Decimal value of a field; None when SR21 leaves it empty."""
    raw = fields[index].strip()
    if raw == "":
        return None
    try:
        number = Decimal(raw)
    except ArithmeticError:
        raise CatalogueError("NDB %s: field %d is not a number: %r"
                             % (ndb, index, raw))
    if not number.is_finite() or number < 0:
        raise CatalogueError("NDB %s: field %d has an impossible value: %r"
                             % (ndb, index, raw))
    return number


def whole(number):
    """Round to a whole number, exact halves to the even neighbour."""
    return int(number.quantize(Decimal(1), rounding=ROUND_HALF_EVEN))


def sql_number(number):
    """Shortest plain decimal form: 0.85, 81.11, 0.215, 717, 0."""
    if isinstance(number, int):
        return str(number)
    text = format(number.normalize(), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def food_row(food_id, ndb, name, portion, is_drink, fields):
    for index, label in sorted(REQUIRED.items()):
        if value(fields, index, ndb) is None:
            raise CatalogueError("NDB %s (%s): %s is empty in SR21"
                                 % (ndb, name, label))

    def known(index):
        number = value(fields, index, ndb)
        return Decimal(0) if number is None else number

    kcal = known(F_KCAL)
    cholesterol_mg = known(F_CHOLESTEROL)
    columns = [
        ("id_al", food_id),
        ("id_mar", GENERIC_BRAND),
        ("anom", name),
        ("porc", portion),
        ("grs", REFERENCE_QUANTITY),
        ("ene", whole(kcal * Decimal("4.184"))),
        ("cal", kcal),
        ("ch", known(F_CARB)),
        ("azu", known(F_SUGAR)),
        ("pro", known(F_PROTEIN)),
        ("gto", known(F_FAT)),
        ("gsa", known(F_FA_SAT)),
        ("gpo", known(F_FA_POLY)),
        ("gmo", known(F_FA_MONO)),
        ("gtr", 0),  # SR21 has no trans fat figure in ABBREV.txt
        ("col", cholesterol_mg / Decimal(1000)),
        ("fib", known(F_FIBER)),
        ("sod", whole(known(F_SODIUM))),
        ("pot", whole(known(F_POTASSIUM))),
        ("foto", "sin_foto.jpg"),
    ]
    names = ",".join(c for c, _ in columns)
    values = ",".join(sql_text(v) if isinstance(v, str) else sql_number(v)
                      for _, v in columns)
    return "INSERT INTO alimentos(%s) VALUES(%s);" % (names, values)


def check_entry(ndb, name, portion, is_drink):
    if len(ndb) != 5 or not ndb.isdigit():
        raise CatalogueError("bad NDB number %r for %s" % (ndb, name))
    if not name or len(name) > MAX_NAME:
        raise CatalogueError("NDB %s: name must have 1 to %d characters: %r"
                             % (ndb, MAX_NAME, name))
    if not portion or len(portion) > MAX_PORTION:
        raise CatalogueError("NDB %s: portion must have 1 to %d characters: %r"
                             % (ndb, MAX_PORTION, portion))
    unit = " ml)" if is_drink else " g)"
    if not portion.endswith(unit):
        raise CatalogueError("NDB %s (%s): a %s portion must end in '%s': %r"
                             % (ndb, name, "drink" if is_drink else "food",
                                unit.strip(), portion))


def build(data_dir):
    rows = read_abbrev(os.path.join(data_dir, "ABBREV.txt"))
    out = [SOURCE_COMMENT, "BEGIN;"]
    for brand_id, brand in BRANDS:
        out.append("INSERT INTO marcas(id_mar,mnom) VALUES(%d,%s);"
                   % (brand_id, sql_text(brand)))

    seen_ndb, seen_name = {}, {}
    food_id = 0
    for _group, entries in FOODS:
        for ndb, natural, portion, is_drink in entries:
            name = stored_name(natural)
            porc = stored_portion(portion)
            check_entry(ndb, name, porc, is_drink)
            if ndb in seen_ndb:
                raise CatalogueError("NDB %s chosen twice (%s, %s)"
                                     % (ndb, seen_ndb[ndb], natural))
            if name in seen_name:
                raise CatalogueError("name %s used twice (NDB %s and %s)"
                                     % (name, seen_name[name], ndb))
            seen_ndb[ndb], seen_name[name] = natural, ndb
            if ndb not in rows:
                raise CatalogueError("NDB %s (%s) is not in ABBREV.txt"
                                     % (ndb, natural))
            food_id += 1
            out.append(food_row(food_id, ndb, name, porc, is_drink, rows[ndb]))
    out.append("COMMIT;")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: %s SR21_DIRECTORY > data/catalogo.sql\n"
                         % argv[0])
        return 2
    try:
        sql = build(argv[1])
    except (CatalogueError, OSError) as exc:
        sys.stderr.write("derive_catalogue: %s\n" % exc)
        return 1
    sys.stdout.buffer.write(sql.encode("utf-8"))
    sys.stdout.buffer.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
