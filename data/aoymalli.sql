-- Asunto Oy:n malli: asunto-osakeyhtiön tilikartta, tuloslaskelma ja tase
-- Written by data/tools/gen_books.py: change the generator and run it again.

-- Tilikartta
INSERT INTO tl (tlID, tlNumero, tlNimi, tlKuvaus, tlAlkusaldo, tlLoppusaldo) VALUES
    (1, 1000, 'Aineettomat oikeudet', ' ', 0, 0),
    (2, 1040, 'Muut pitkävaikutteiset menot (perusparannukset)', ' ', 0, 0),
    (3, 1050, 'Keskeneräiset perusparannukset', ' ', 0, 0),
    (4, 1100, 'Maa-alueet', ' ', 0, 0),
    (5, 1120, 'Rakennukset', ' ', 0, 0),
    (6, 1130, 'Rakennelmat', ' ', 0, 0),
    (7, 1160, 'Koneet ja kalusto', ' ', 0, 0),
    (8, 1190, 'Keskeneräiset hankinnat', ' ', 0, 0),
    (9, 1300, 'Osakkeet ja osuudet', ' ', 0, 0),
    (10, 1310, 'Muut sijoitukset', ' ', 0, 0),
    (11, 1700, 'Vastikesaamiset', ' ', 0, 0),
    (12, 1710, 'Käyttökorvaussaamiset', ' ', 0, 0),
    (13, 1720, 'Vuokrasaamiset', ' ', 0, 0),
    (14, 1740, 'Muut saamiset', ' ', 0, 0),
    (15, 1750, 'Arvonlisäverosaamiset', ' ', 0, 0),
    (16, 1760, 'Siirtosaamiset', ' ', 0, 0),
    (17, 1910, 'Pankkitili, hoitovastikkeet', ' ', 0, 0),
    (18, 1920, 'Pankkitili, rahoitusvastikkeet', ' ', 0, 0),
    (19, 1930, 'Korjausrahastotili', ' ', 0, 0),
    (20, 1940, 'Määräaikaistalletukset', ' ', 0, 0),
    (21, 2000, 'Osakepääoma', ' ', 0, 0),
    (22, 2010, 'Rakennusrahasto', ' ', 0, 0),
    (23, 2030, 'Arvonkorotusrahasto', ' ', 0, 0),
    (24, 2040, 'Muut sidotut rahastot', ' ', 0, 0),
    (25, 2050, 'Korjausrahasto', ' ', 0, 0),
    (26, 2060, 'Uudisrakennusrahasto', ' ', 0, 0),
    (27, 2070, 'Muut rahastot', ' ', 0, 0),
    (28, 2250, 'Edellisten tilikausien voitto (tappio)', ' ', 0, 0),
    (29, 2370, 'Tilikauden voitto (tappio)', 'Taseen voittotili: valitse asetuksista kohtaan Tilikauden voitto taseella.', 0, 0),
    (30, 2400, 'Kertynyt poistoero', ' ', 0, 0),
    (31, 2600, 'Lainat rahoituslaitoksilta, pitkäaikaiset', ' ', 0, 0),
    (32, 2610, 'Korjauslainat', ' ', 0, 0),
    (33, 2680, 'Muut pitkäaikaiset velat', ' ', 0, 0),
    (34, 2800, 'Lainat rahoituslaitoksilta, lyhytaikaiset', ' ', 0, 0),
    (35, 2830, 'Ennakkoon maksetut vastikkeet', ' ', 0, 0),
    (36, 2870, 'Ostovelat', ' ', 0, 0),
    (37, 2900, 'Muut velat', ' ', 0, 0),
    (38, 2910, 'Ennakonpidätysvelka', ' ', 0, 0),
    (39, 2920, 'Sosiaaliturvamaksuvelka', ' ', 0, 0),
    (40, 2930, 'Eläkevakuutusmaksuvelka', ' ', 0, 0),
    (41, 2950, 'Arvonlisäverovelka', ' ', 0, 0),
    (42, 2960, 'Siirtovelat', ' ', 0, 0),
    (43, 2970, 'Lomapalkkavelka', ' ', 0, 0),
    (44, 3000, 'Hoitovastikkeet', ' ', 0, 0),
    (45, 3010, 'Rahoitusvastikkeet', ' ', 0, 0),
    (46, 3020, 'Korjausvastikkeet', ' ', 0, 0),
    (47, 3100, 'Vesimaksut', ' ', 0, 0),
    (48, 3110, 'Saunamaksut', ' ', 0, 0),
    (49, 3120, 'Pesutupamaksut', ' ', 0, 0),
    (50, 3130, 'Autopaikkamaksut', ' ', 0, 0),
    (51, 3140, 'Sähköauton latausmaksut', ' ', 0, 0),
    (52, 3150, 'Muut käyttökorvaukset', ' ', 0, 0),
    (53, 3200, 'Huoneistojen vuokrat', ' ', 0, 0),
    (54, 3210, 'Liiketilojen vuokrat', ' ', 0, 0),
    (55, 3220, 'Autopaikkojen vuokrat', ' ', 0, 0),
    (56, 3230, 'Muut vuokratuotot', ' ', 0, 0),
    (57, 3300, 'Avain- ja kulkutunnistemaksut', ' ', 0, 0),
    (58, 3390, 'Muut tuotot', ' ', 0, 0),
    (59, 4000, 'Palkat', ' ', 0, 0),
    (60, 4010, 'Hallituksen palkkiot', ' ', 0, 0),
    (61, 4020, 'Muut palkkiot', ' ', 0, 0),
    (62, 4050, 'Eläkevakuutusmaksut', ' ', 0, 0),
    (63, 4060, 'Sosiaaliturvamaksut', ' ', 0, 0),
    (64, 4070, 'Muut henkilösivukulut', ' ', 0, 0),
    (65, 4100, 'Isännöintipalkkio', ' ', 0, 0),
    (66, 4110, 'Isännöinnin lisätyöt', ' ', 0, 0),
    (67, 4120, 'Tilintarkastus', ' ', 0, 0),
    (68, 4130, 'Kirjanpitopalvelut', ' ', 0, 0),
    (69, 4140, 'Pankkikulut', ' ', 0, 0),
    (70, 4150, 'Yhtiökokouksen kulut', ' ', 0, 0),
    (71, 4160, 'Toimistokulut', ' ', 0, 0),
    (72, 4170, 'Puhelin ja posti', ' ', 0, 0),
    (73, 4180, 'Lakiasiainkulut', ' ', 0, 0),
    (74, 4190, 'Muut hallintokulut', ' ', 0, 0),
    (75, 4200, 'Kiinteistönhoito', ' ', 0, 0),
    (76, 4210, 'Kiinteistönhoidon lisätyöt', ' ', 0, 0),
    (77, 4220, 'Hissin huolto', ' ', 0, 0),
    (78, 4230, 'Ilmanvaihdon huolto', ' ', 0, 0),
    (79, 4240, 'Vartiointi ja kulunvalvonta', ' ', 0, 0),
    (80, 4250, 'Huoltotarvikkeet', ' ', 0, 0),
    (81, 4290, 'Muut käyttö- ja huoltokulut', ' ', 0, 0),
    (82, 4300, 'Ulkoalueiden hoito', ' ', 0, 0),
    (83, 4310, 'Lumityöt', ' ', 0, 0),
    (84, 4320, 'Lumen poisajo', ' ', 0, 0),
    (85, 4330, 'Hiekoitus ja hiekanpoisto', ' ', 0, 0),
    (86, 4340, 'Viheralueiden hoito', ' ', 0, 0),
    (87, 4400, 'Porrassiivous', ' ', 0, 0),
    (88, 4410, 'Ikkunanpesu', ' ', 0, 0),
    (89, 4420, 'Mattohuolto', ' ', 0, 0),
    (90, 4490, 'Muut siivouskulut', ' ', 0, 0),
    (91, 4500, 'Kaukolämpö', ' ', 0, 0),
    (92, 4510, 'Muu lämmitysenergia', ' ', 0, 0),
    (93, 4520, 'Lämmityslaitteiden huolto', ' ', 0, 0),
    (94, 4600, 'Vesi ja jätevesi', ' ', 0, 0),
    (95, 4700, 'Kiinteistösähkö', ' ', 0, 0),
    (96, 4710, 'Sähkön siirtomaksut', ' ', 0, 0),
    (97, 4800, 'Sekajätteen kuljetus', ' ', 0, 0),
    (98, 4810, 'Biojätteen kuljetus', ' ', 0, 0),
    (99, 4820, 'Kierrätys ja keräys', ' ', 0, 0),
    (100, 4830, 'Muut jätehuoltokulut', ' ', 0, 0),
    (101, 4900, 'Kiinteistövakuutus', ' ', 0, 0),
    (102, 4910, 'Hallituksen vastuuvakuutus', ' ', 0, 0),
    (103, 4920, 'Muut vakuutukset', ' ', 0, 0),
    (104, 5000, 'Tontin vuokra', ' ', 0, 0),
    (105, 5010, 'Muut vuokrat', ' ', 0, 0),
    (106, 5100, 'Kiinteistövero', ' ', 0, 0),
    (107, 5200, 'Vuosikorjaukset, rakennus', ' ', 0, 0),
    (108, 5210, 'Vuosikorjaukset, LVI', ' ', 0, 0),
    (109, 5220, 'Vuosikorjaukset, sähkö', ' ', 0, 0),
    (110, 5230, 'Vuosikorjaukset, hissit', ' ', 0, 0),
    (111, 5240, 'Vahinkojen korjaukset', ' ', 0, 0),
    (112, 5250, 'Pihan ja ulkoalueiden korjaukset', ' ', 0, 0),
    (113, 5290, 'Muut korjaukset', ' ', 0, 0),
    (114, 5900, 'Muut hoitokulut', ' ', 0, 0),
    (115, 6800, 'Poistot rakennuksista', ' ', 0, 0),
    (116, 6810, 'Poistot perusparannuksista', ' ', 0, 0),
    (117, 6820, 'Poistot koneista ja kalustosta', ' ', 0, 0),
    (118, 9000, 'Korkotuotot', ' ', 0, 0),
    (119, 9010, 'Osinkotuotot', ' ', 0, 0),
    (120, 9100, 'Muut rahoitustuotot', ' ', 0, 0),
    (121, 9300, 'Lainojen korkokulut', ' ', 0, 0),
    (122, 9310, 'Viivästyskorot', ' ', 0, 0),
    (123, 9390, 'Muut rahoituskulut', ' ', 0, 0),
    (124, 9800, 'Poistoeron muutos', ' ', 0, 0),
    (125, 9900, 'Tuloverot', ' ', 0, 0),
    (126, 9990, 'Tilikauden voitto (tappio), tuloslaskelma', 'Tuloslaskelman voittorivin tili; ohjelma kirjaa tilikauden tuloksen tälle tilille.', 0, 0);

-- Tuloslaskelma- ja tasemalli. Tilit (mrTilit) ovat tl-taulun avaimia.
-- The balance sheet names its income statement (maTulosMaID) for the profit booking.
INSERT INTO ma (maID, maNimi, maTyyppi, maSuojattu, maTulosMaID) VALUES
    (1, 'Tuloslaskelma', 1, 0, 0),
    (2, 'Tase', 2, 0, 1);

INSERT INTO mr (mrID, mrmaID, mrBelongsToGroup, mrGroupOrder, mrtlID, mrTeksti, mrSaldoPuoli, mrviTyyppi, mrTilit, mrKaava, mrIsLiikevaihto, mrIsEquation, mrIsVoitto) VALUES
    (1, 1, 0, 1, 0, 'Liikevaihto', 'K', 'K', ' ', '', 1, 0, 0), -- Liikevaihto
    (2, 1, 1, 1, 0, 'Vastikkeet', 'K', 'K', '44,45,46,', '', 0, 0, 0), --   Vastikkeet [3000-3020]
    (3, 1, 1, 2, 0, 'Käyttökorvaukset', 'K', 'K', '47,48,49,50,51,52,', '', 0, 0, 0), --   Käyttökorvaukset [3100-3150]
    (4, 1, 1, 3, 0, 'Vuokratuotot', 'K', 'K', '53,54,55,56,', '', 0, 0, 0), --   Vuokratuotot [3200-3230]
    (5, 1, 1, 4, 0, 'Muut tuotot', 'K', 'K', '57,58,', '', 0, 0, 0), --   Muut tuotot [3300-3390]
    (6, 1, 0, 2, 0, 'Kiinteistön hoitokulut', 'K', 'K', ' ', '', 0, 0, 0), -- Kiinteistön hoitokulut
    (7, 1, 6, 1, 0, 'Henkilöstökulut', 'K', 'K', '59,60,61,62,63,64,', '', 0, 0, 0), --   Henkilöstökulut [4000-4070]
    (8, 1, 6, 2, 0, 'Hallinto', 'K', 'K', '65,66,67,68,69,70,71,72,73,74,', '', 0, 0, 0), --   Hallinto [4100-4190]
    (9, 1, 6, 3, 0, 'Käyttö ja huolto', 'K', 'K', '75,76,77,78,79,80,81,', '', 0, 0, 0), --   Käyttö ja huolto [4200-4290]
    (10, 1, 6, 4, 0, 'Ulkoalueiden hoito', 'K', 'K', '82,83,84,85,86,', '', 0, 0, 0), --   Ulkoalueiden hoito [4300-4340]
    (11, 1, 6, 5, 0, 'Siivous', 'K', 'K', '87,88,89,90,', '', 0, 0, 0), --   Siivous [4400-4490]
    (12, 1, 6, 6, 0, 'Lämmitys', 'K', 'K', '91,92,93,', '', 0, 0, 0), --   Lämmitys [4500-4520]
    (13, 1, 6, 7, 0, 'Vesi ja jätevesi', 'K', 'K', '94,', '', 0, 0, 0), --   Vesi ja jätevesi [4600-4600]
    (14, 1, 6, 8, 0, 'Sähkö ja kaasu', 'K', 'K', '95,96,', '', 0, 0, 0), --   Sähkö ja kaasu [4700-4710]
    (15, 1, 6, 9, 0, 'Jätehuolto', 'K', 'K', '97,98,99,100,', '', 0, 0, 0), --   Jätehuolto [4800-4830]
    (16, 1, 6, 10, 0, 'Vahinkovakuutukset', 'K', 'K', '101,102,103,', '', 0, 0, 0), --   Vahinkovakuutukset [4900-4920]
    (17, 1, 6, 11, 0, 'Vuokrat', 'K', 'K', '104,105,', '', 0, 0, 0), --   Vuokrat [5000-5010]
    (18, 1, 6, 12, 0, 'Kiinteistövero', 'K', 'K', '106,', '', 0, 0, 0), --   Kiinteistövero [5100-5100]
    (19, 1, 6, 13, 0, 'Korjaukset', 'K', 'K', '107,108,109,110,111,112,113,', '', 0, 0, 0), --   Korjaukset [5200-5290]
    (20, 1, 6, 14, 0, 'Muut hoitokulut', 'K', 'K', '114,', '', 0, 0, 0), --   Muut hoitokulut [5900-5900]
    (21, 1, 0, 3, 0, 'Hoitokate', 'K', 'K', ' ', '+1,+6,', 0, 1, 0), -- Hoitokate
    (22, 1, 0, 4, 0, 'Poistot', 'K', 'K', '115,116,117,', '', 0, 0, 0), -- Poistot [6800-6820]
    (23, 1, 0, 5, 0, 'Liikevoitto (-tappio)', 'K', 'K', ' ', '+21,+22,', 0, 1, 0), -- Liikevoitto (-tappio)
    (24, 1, 0, 6, 0, 'Rahoitustuotot ja -kulut', 'K', 'K', ' ', '', 0, 0, 0), -- Rahoitustuotot ja -kulut
    (25, 1, 24, 1, 0, 'Rahoitustuotot', 'K', 'K', '118,119,120,', '', 0, 0, 0), --   Rahoitustuotot [9000-9100]
    (26, 1, 24, 2, 0, 'Rahoituskulut', 'K', 'K', '121,122,123,', '', 0, 0, 0), --   Rahoituskulut [9300-9390]
    (27, 1, 0, 7, 0, 'Voitto (tappio) ennen tilinpäätössiirtoja', 'K', 'K', ' ', '+23,+24,', 0, 1, 0), -- Voitto (tappio) ennen tilinpäätössiirtoja
    (28, 1, 0, 8, 0, 'Tilinpäätössiirrot', 'K', 'K', '124,', '', 0, 0, 0), -- Tilinpäätössiirrot [9800-9800]
    (29, 1, 0, 9, 0, 'Tuloverot', 'K', 'K', '125,', '', 0, 0, 0), -- Tuloverot [9900-9900]
    (30, 1, 0, 10, 0, 'Tilikauden voitto (tappio)', 'K', 'K', '126,', '', 0, 0, 1), -- Tilikauden voitto (tappio) [9990-9990] (voittorivi)
    (31, 2, 0, 1, 0, 'Vastaavaa', 'D', 'D', ' ', '', 0, 0, 0), -- Vastaavaa
    (32, 2, 31, 1, 0, 'Pysyvät vastaavat', 'D', 'D', ' ', '', 0, 0, 0), --   Pysyvät vastaavat
    (33, 2, 32, 1, 0, 'Aineettomat hyödykkeet', 'D', 'D', '1,2,3,', '', 0, 0, 0), --     Aineettomat hyödykkeet [1000-1050]
    (34, 2, 32, 2, 0, 'Aineelliset hyödykkeet', 'D', 'D', '4,5,6,7,8,', '', 0, 0, 0), --     Aineelliset hyödykkeet [1100-1190]
    (35, 2, 32, 3, 0, 'Sijoitukset', 'D', 'D', '9,10,', '', 0, 0, 0), --     Sijoitukset [1300-1310]
    (36, 2, 31, 2, 0, 'Vaihtuvat vastaavat', 'D', 'D', ' ', '', 0, 0, 0), --   Vaihtuvat vastaavat
    (37, 2, 36, 1, 0, 'Saamiset', 'D', 'D', '11,12,13,14,15,16,', '', 0, 0, 0), --     Saamiset [1700-1760]
    (38, 2, 36, 2, 0, 'Rahat ja pankkisaamiset', 'D', 'D', '17,18,19,20,', '', 0, 0, 0), --     Rahat ja pankkisaamiset [1910-1940]
    (39, 2, 0, 2, 0, 'Vastattavaa', 'K', 'K', ' ', '', 0, 0, 0), -- Vastattavaa
    (40, 2, 39, 1, 0, 'Oma pääoma', 'K', 'K', ' ', '', 0, 0, 0), --   Oma pääoma
    (41, 2, 40, 1, 0, 'Osakepääoma', 'K', 'K', '21,', '', 0, 0, 0), --     Osakepääoma [2000-2000]
    (42, 2, 40, 2, 0, 'Rahastot', 'K', 'K', '22,23,24,25,26,27,', '', 0, 0, 0), --     Rahastot [2010-2070]
    (43, 2, 40, 3, 0, 'Edellisten tilikausien voitto (tappio)', 'K', 'K', '28,', '', 0, 0, 0), --     Edellisten tilikausien voitto (tappio) [2250-2250]
    (44, 2, 40, 4, 0, 'Tilikauden voitto (tappio)', 'K', 'K', '29,', '', 0, 0, 1), --     Tilikauden voitto (tappio) [2370-2370] (voittorivi)
    (45, 2, 39, 2, 0, 'Tilinpäätössiirtojen kertymä', 'K', 'K', '30,', '', 0, 0, 0), --   Tilinpäätössiirtojen kertymä [2400-2400]
    (46, 2, 39, 3, 0, 'Vieras pääoma', 'K', 'K', ' ', '', 0, 0, 0), --   Vieras pääoma
    (47, 2, 46, 1, 0, 'Pitkäaikainen', 'K', 'K', '31,32,33,', '', 0, 0, 0), --     Pitkäaikainen [2600-2680]
    (48, 2, 46, 2, 0, 'Lyhytaikainen', 'K', 'K', '34,35,36,37,38,39,40,41,42,43,', '', 0, 0, 0); --     Lyhytaikainen [2800-2970]

-- Asetukset: taseen voittotili
INSERT INTO Settings (setSection, setKey, setString) VALUES
    ('KONTAVA', 'VoittoTaseella', '29');
