-- Demoyhdistys ry: esimerkkikirjanpito tilikaudelta 2026
-- Written by data/tools/gen_books.py: change the generator and run it again.

-- Tilikartta
INSERT INTO tl (tlID, tlNumero, tlNimi, tlKuvaus, tlAlkusaldo, tlLoppusaldo) VALUES
    (1, 1000, 'Aineettomat oikeudet', ' ', 0, 0),
    (2, 1040, 'Muut pitkävaikutteiset menot', ' ', 0, 0),
    (3, 1100, 'Maa- ja vesialueet', ' ', 0, 0),
    (4, 1120, 'Rakennukset ja rakennelmat', ' ', 0, 0),
    (5, 1160, 'Koneet ja kalusto', ' ', 0, 0),
    (6, 1180, 'Muut aineelliset hyödykkeet', ' ', 0, 0),
    (7, 1190, 'Keskeneräiset hankinnat', ' ', 0, 0),
    (8, 1300, 'Osakkeet ja osuudet', ' ', 0, 0),
    (9, 1380, 'Muut sijoitukset', ' ', 0, 0),
    (10, 1400, 'Aineet ja tarvikkeet', ' ', 0, 0),
    (11, 1450, 'Myytävät tuotteet', ' ', 0, 0),
    (12, 1700, 'Jäsenmaksusaamiset', ' ', 0, 0),
    (13, 1710, 'Myyntisaamiset', ' ', 0, 0),
    (14, 1740, 'Muut saamiset', ' ', 0, 0),
    (15, 1760, 'Siirtosaamiset', ' ', 0, 0),
    (16, 1770, 'Avustussaamiset', ' ', 0, 0),
    (17, 1800, 'Rahoitusarvopaperit', ' ', 0, 0),
    (18, 1900, 'Käteiskassa', ' ', 0, 0),
    (19, 1910, 'Pankkitili', ' ', 0, 0),
    (20, 1920, 'Säästötili', ' ', 0, 0),
    (21, 2050, 'Sidotut rahastot', ' ', 0, 0),
    (22, 2060, 'Toimintarahasto', ' ', 0, 0),
    (23, 2070, 'Vapaat rahastot', ' ', 0, 0),
    (24, 2250, 'Edellisten tilikausien ylijäämä (alijäämä)', ' ', 0, 0),
    (25, 2370, 'Tilikauden ylijäämä (alijäämä)', 'Taseen voittotili: valitse asetuksista kohtaan Tilikauden voitto taseella.', 0, 0),
    (26, 2600, 'Lainat rahoituslaitoksilta, pitkäaikaiset', ' ', 0, 0),
    (27, 2680, 'Muut pitkäaikaiset velat', ' ', 0, 0),
    (28, 2800, 'Lainat rahoituslaitoksilta, lyhytaikaiset', ' ', 0, 0),
    (29, 2830, 'Saadut ennakot', ' ', 0, 0),
    (30, 2840, 'Ennakkoon maksetut jäsenmaksut', ' ', 0, 0),
    (31, 2870, 'Ostovelat', ' ', 0, 0),
    (32, 2900, 'Muut velat', ' ', 0, 0),
    (33, 2910, 'Ennakonpidätysvelka', ' ', 0, 0),
    (34, 2920, 'Sosiaaliturvamaksuvelka', ' ', 0, 0),
    (35, 2930, 'Eläkevakuutusmaksuvelka', ' ', 0, 0),
    (36, 2960, 'Siirtovelat', ' ', 0, 0),
    (37, 2970, 'Lomapalkkavelka', ' ', 0, 0),
    (38, 2980, 'Käyttämättömät kohdeavustukset', ' ', 0, 0),
    (39, 3000, 'Kurssimaksut', ' ', 0, 0),
    (40, 3010, 'Osallistumismaksut', ' ', 0, 0),
    (41, 3020, 'Leirimaksut', ' ', 0, 0),
    (42, 3100, 'Tapahtumien pääsyliput', ' ', 0, 0),
    (43, 3110, 'Tapahtumien myyntituotot', ' ', 0, 0),
    (44, 3200, 'Retkien ja matkojen tuotot', ' ', 0, 0),
    (45, 3300, 'Julkaisujen myynti', ' ', 0, 0),
    (46, 3400, 'Tilojen vuokratuotot', ' ', 0, 0),
    (47, 3500, 'Kohdeavustukset, kunta', ' ', 0, 0),
    (48, 3510, 'Kohdeavustukset, valtio', ' ', 0, 0),
    (49, 3520, 'Kohdeavustukset, säätiöt', ' ', 0, 0),
    (50, 3900, 'Muut toiminnan tuotot', ' ', 0, 0),
    (51, 4000, 'Kurssien kulut', ' ', 0, 0),
    (52, 4010, 'Ohjaajien palkkiot', ' ', 0, 0),
    (53, 4100, 'Tapahtumien kulut', ' ', 0, 0),
    (54, 4110, 'Esiintyjien palkkiot', ' ', 0, 0),
    (55, 4120, 'Tapahtumien tarjoilut', ' ', 0, 0),
    (56, 4130, 'Tapahtumien tilavuokrat', ' ', 0, 0),
    (57, 4200, 'Retkien ja matkojen kulut', ' ', 0, 0),
    (58, 4300, 'Julkaisujen painatus', ' ', 0, 0),
    (59, 4400, 'Tarvikkeet ja materiaalit', ' ', 0, 0),
    (60, 4500, 'Ostetut palvelut', ' ', 0, 0),
    (61, 4900, 'Muut toiminnan kulut', ' ', 0, 0),
    (62, 5000, 'Palkat', ' ', 0, 0),
    (63, 5100, 'Lomapalkat', ' ', 0, 0),
    (64, 5300, 'Palkkiot', ' ', 0, 0),
    (65, 5400, 'Kokouspalkkiot', ' ', 0, 0),
    (66, 5500, 'Lomapalkkavelan muutos', ' ', 0, 0),
    (67, 6100, 'Eläkevakuutusmaksut', ' ', 0, 0),
    (68, 6300, 'Sosiaaliturvamaksut', ' ', 0, 0),
    (69, 6400, 'Tapaturmavakuutusmaksut', ' ', 0, 0),
    (70, 6410, 'Työttömyysvakuutusmaksut', ' ', 0, 0),
    (71, 6420, 'Ryhmähenkivakuutusmaksut', ' ', 0, 0),
    (72, 6500, 'Muut henkilösivukulut', ' ', 0, 0),
    (73, 6800, 'Suunnitelman mukaiset poistot', ' ', 0, 0),
    (74, 7000, 'Toimitilan vuokra', ' ', 0, 0),
    (75, 7010, 'Sähkö ja lämpö', ' ', 0, 0),
    (76, 7020, 'Vesi ja jätehuolto', ' ', 0, 0),
    (77, 7030, 'Toimitilan siivous', ' ', 0, 0),
    (78, 7040, 'Toimitilan korjaus ja kunnossapito', ' ', 0, 0),
    (79, 7100, 'Kaluston kunnossapito', ' ', 0, 0),
    (80, 7110, 'Pienhankinnat', ' ', 0, 0),
    (81, 7200, 'Matkakulut', ' ', 0, 0),
    (82, 7210, 'Kilometrikorvaukset', ' ', 0, 0),
    (83, 7220, 'Päivärahat', ' ', 0, 0),
    (84, 7300, 'Luottamushenkilöiden koulutus', ' ', 0, 0),
    (85, 7400, 'Kokous- ja neuvottelukulut', ' ', 0, 0),
    (86, 7410, 'Vuosikokouskulut', ' ', 0, 0),
    (87, 7500, 'Toimistotarvikkeet', ' ', 0, 0),
    (88, 7510, 'Puhelin- ja tietoliikennekulut', ' ', 0, 0),
    (89, 7520, 'Posti- ja lähetyskulut', ' ', 0, 0),
    (90, 7530, 'Atk-ohjelmistot ja -palvelut', ' ', 0, 0),
    (91, 7540, 'Verkkosivukulut', ' ', 0, 0),
    (92, 7600, 'Ilmoitus- ja markkinointikulut', ' ', 0, 0),
    (93, 7610, 'Edustuskulut', ' ', 0, 0),
    (94, 7700, 'Vakuutukset', ' ', 0, 0),
    (95, 7710, 'Tilintarkastus ja toiminnantarkastus', ' ', 0, 0),
    (96, 7720, 'Kirjanpitopalvelut', ' ', 0, 0),
    (97, 7730, 'Pankkikulut', ' ', 0, 0),
    (98, 7740, 'Jäsenmaksut muille yhteisöille', ' ', 0, 0),
    (99, 7750, 'Lehdet ja kirjallisuus', ' ', 0, 0),
    (100, 7760, 'Lahjat ja muistamiset', ' ', 0, 0),
    (101, 7900, 'Muut hallintokulut', ' ', 0, 0),
    (102, 8000, 'Jäsenmaksut', ' ', 0, 0),
    (103, 8010, 'Kannatusjäsenmaksut', ' ', 0, 0),
    (104, 8100, 'Lahjoitukset', ' ', 0, 0),
    (105, 8200, 'Keräystuotot', ' ', 0, 0),
    (106, 8300, 'Myyjäiset ja arpajaiset', ' ', 0, 0),
    (107, 8310, 'Kahvio- ja kioskimyynti', ' ', 0, 0),
    (108, 8400, 'Mainos- ja sponsorituotot', ' ', 0, 0),
    (109, 8410, 'Talkootuotot', ' ', 0, 0),
    (110, 8490, 'Muut varainhankinnan tuotot', ' ', 0, 0),
    (111, 8500, 'Myyjäisten ja arpajaisten kulut', ' ', 0, 0),
    (112, 8510, 'Kahvion ja kioskin ostot', ' ', 0, 0),
    (113, 8520, 'Keräyskulut', ' ', 0, 0),
    (114, 8590, 'Muut varainhankinnan kulut', ' ', 0, 0),
    (115, 9000, 'Korkotuotot', ' ', 0, 0),
    (116, 9010, 'Osinkotuotot', ' ', 0, 0),
    (117, 9050, 'Sijoitusten myyntivoitot', ' ', 0, 0),
    (118, 9100, 'Muut rahoitustuotot', ' ', 0, 0),
    (119, 9300, 'Korkokulut', ' ', 0, 0),
    (120, 9310, 'Sijoitusten myyntitappiot', ' ', 0, 0),
    (121, 9390, 'Muut rahoituskulut', ' ', 0, 0),
    (122, 9500, 'Kunnan toiminta-avustus', ' ', 0, 0),
    (123, 9510, 'Valtionavustus', ' ', 0, 0),
    (124, 9520, 'Muut yleisavustukset', ' ', 0, 0),
    (125, 9900, 'Tuloverot', ' ', 0, 0),
    (126, 9990, 'Tilikauden ylijäämä (alijäämä), tuloslaskelma', 'Tuloslaskelman voittorivin tili; ohjelma kirjaa tilikauden tuloksen tälle tilille.', 0, 0);

-- Tuloslaskelma- ja tasemalli. Tilit (mrTilit) ovat tl-taulun avaimia.
-- The balance sheet names its income statement (maTulosMaID) for the profit booking.
INSERT INTO ma (maID, maNimi, maTyyppi, maSuojattu, maTulosMaID) VALUES
    (1, 'Tuloslaskelma', 1, 0, 0),
    (2, 'Tase', 2, 0, 1);

INSERT INTO mr (mrID, mrmaID, mrBelongsToGroup, mrGroupOrder, mrtlID, mrTeksti, mrSaldoPuoli, mrviTyyppi, mrTilit, mrKaava, mrIsLiikevaihto, mrIsEquation, mrIsVoitto) VALUES
    (1, 1, 0, 1, 0, 'Varsinainen toiminta', 'K', 'K', ' ', '', 0, 0, 0), -- Varsinainen toiminta
    (2, 1, 1, 1, 0, 'Tuotot', 'K', 'K', '39,40,41,42,43,44,45,46,47,48,49,50,', '', 1, 0, 0), --   Tuotot [3000-3900]
    (3, 1, 1, 2, 0, 'Kulut', 'K', 'K', ' ', '', 0, 0, 0), --   Kulut
    (4, 1, 3, 1, 0, 'Henkilöstökulut', 'K', 'K', '62,63,64,65,66,67,68,69,70,71,72,', '', 0, 0, 0), --     Henkilöstökulut [5000-6500]
    (5, 1, 3, 2, 0, 'Poistot', 'K', 'K', '73,', '', 0, 0, 0), --     Poistot [6800-6800]
    (6, 1, 3, 3, 0, 'Muut kulut', 'K', 'K', '51,52,53,54,55,56,57,58,59,60,61,74,75,76,77,78,79,80,81,82,83,84,85,86,87,88,89,90,91,92,93,94,95,96,97,98,99,100,101,', '', 0, 0, 0), --     Muut kulut [4000-7900]
    (7, 1, 0, 2, 0, 'Varainhankinta', 'K', 'K', ' ', '', 0, 0, 0), -- Varainhankinta
    (8, 1, 7, 1, 0, 'Tuotot', 'K', 'K', '102,103,104,105,106,107,108,109,110,', '', 0, 0, 0), --   Tuotot [8000-8490]
    (9, 1, 7, 2, 0, 'Kulut', 'K', 'K', '111,112,113,114,', '', 0, 0, 0), --   Kulut [8500-8590]
    (10, 1, 0, 3, 0, 'Sijoitus- ja rahoitustoiminta', 'K', 'K', ' ', '', 0, 0, 0), -- Sijoitus- ja rahoitustoiminta
    (11, 1, 10, 1, 0, 'Tuotot', 'K', 'K', '115,116,117,118,', '', 0, 0, 0), --   Tuotot [9000-9100]
    (12, 1, 10, 2, 0, 'Kulut', 'K', 'K', '119,120,121,', '', 0, 0, 0), --   Kulut [9300-9390]
    (13, 1, 0, 4, 0, 'Yleisavustukset', 'K', 'K', '122,123,124,', '', 0, 0, 0), -- Yleisavustukset [9500-9520]
    (14, 1, 0, 5, 0, 'Tilikauden tulos', 'K', 'K', ' ', '+1,+7,+10,+13,', 0, 1, 0), -- Tilikauden tulos
    (15, 1, 0, 6, 0, 'Tuloverot', 'K', 'K', '125,', '', 0, 0, 0), -- Tuloverot [9900-9900]
    (16, 1, 0, 7, 0, 'Tilikauden ylijäämä (alijäämä)', 'K', 'K', '126,', '', 0, 0, 1), -- Tilikauden ylijäämä (alijäämä) [9990-9990] (voittorivi)
    (17, 2, 0, 1, 0, 'Vastaavaa', 'D', 'D', ' ', '', 0, 0, 0), -- Vastaavaa
    (18, 2, 17, 1, 0, 'Pysyvät vastaavat', 'D', 'D', ' ', '', 0, 0, 0), --   Pysyvät vastaavat
    (19, 2, 18, 1, 0, 'Aineettomat hyödykkeet', 'D', 'D', '1,2,', '', 0, 0, 0), --     Aineettomat hyödykkeet [1000-1040]
    (20, 2, 18, 2, 0, 'Aineelliset hyödykkeet', 'D', 'D', '3,4,5,6,7,', '', 0, 0, 0), --     Aineelliset hyödykkeet [1100-1190]
    (21, 2, 18, 3, 0, 'Sijoitukset', 'D', 'D', '8,9,', '', 0, 0, 0), --     Sijoitukset [1300-1380]
    (22, 2, 17, 2, 0, 'Vaihtuvat vastaavat', 'D', 'D', ' ', '', 0, 0, 0), --   Vaihtuvat vastaavat
    (23, 2, 22, 1, 0, 'Vaihto-omaisuus', 'D', 'D', '10,11,', '', 0, 0, 0), --     Vaihto-omaisuus [1400-1450]
    (24, 2, 22, 2, 0, 'Saamiset', 'D', 'D', '12,13,14,15,16,', '', 0, 0, 0), --     Saamiset [1700-1770]
    (25, 2, 22, 3, 0, 'Rahoitusarvopaperit', 'D', 'D', '17,', '', 0, 0, 0), --     Rahoitusarvopaperit [1800-1800]
    (26, 2, 22, 4, 0, 'Rahat ja pankkisaamiset', 'D', 'D', '18,19,20,', '', 0, 0, 0), --     Rahat ja pankkisaamiset [1900-1920]
    (27, 2, 0, 2, 0, 'Vastattavaa', 'K', 'K', ' ', '', 0, 0, 0), -- Vastattavaa
    (28, 2, 27, 1, 0, 'Oma pääoma', 'K', 'K', ' ', '', 0, 0, 0), --   Oma pääoma
    (29, 2, 28, 1, 0, 'Rahastot', 'K', 'K', '21,22,23,', '', 0, 0, 0), --     Rahastot [2050-2070]
    (30, 2, 28, 2, 0, 'Edellisten tilikausien ylijäämä (alijäämä)', 'K', 'K', '24,', '', 0, 0, 0), --     Edellisten tilikausien ylijäämä (alijäämä) [2250-2250]
    (31, 2, 28, 3, 0, 'Tilikauden ylijäämä (alijäämä)', 'K', 'K', '25,', '', 0, 0, 1), --     Tilikauden ylijäämä (alijäämä) [2370-2370] (voittorivi)
    (32, 2, 27, 2, 0, 'Vieras pääoma', 'K', 'K', ' ', '', 0, 0, 0), --   Vieras pääoma
    (33, 2, 32, 1, 0, 'Pitkäaikainen', 'K', 'K', '26,27,', '', 0, 0, 0), --     Pitkäaikainen [2600-2680]
    (34, 2, 32, 2, 0, 'Lyhytaikainen', 'K', 'K', '28,29,30,31,32,33,34,35,36,37,38,', '', 0, 0, 0); --     Lyhytaikainen [2800-2980]

-- Edellisen tilikauden 2025 tositteet ja viennit

-- 1  1.1.2025  Tilinavausviennit
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (1, 1, '2025-01-01', 'Tilinavausviennit', 1);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (1, 1, 5, 'D', 1800.00, 'Tilinavausviennit', 1), -- 1160 Koneet ja kalusto
    (2, 1, 18, 'D', 185.40, 'Tilinavausviennit', 1), -- 1900 Käteiskassa
    (3, 1, 19, 'D', 5412.35, 'Tilinavausviennit', 1), -- 1910 Pankkitili
    (4, 1, 20, 'D', 4000.00, 'Tilinavausviennit', 1), -- 1920 Säästötili
    (5, 1, 22, 'K', 3000.00, 'Tilinavausviennit', 1), -- 2060 Toimintarahasto
    (6, 1, 36, 'K', 230.00, 'Tilinavausviennit', 1), -- 2960 Siirtovelat
    (7, 1, 24, 'K', 8167.75, 'Tilinavausviennit', 1); -- 2250 Edellisten tilikausien ylijäämä (alijäämä)

-- 2  5.1.2025  Kerhohuoneen vuokra, tammikuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (2, 2, '2025-01-05', 'Kerhohuoneen vuokra, tammikuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (8, 2, 74, 'D', 300.00, 'Kerhohuoneen vuokra, tammikuu', 0), -- 7000 Toimitilan vuokra
    (9, 2, 19, 'K', 300.00, 'Kerhohuoneen vuokra, tammikuu', 0); -- 1910 Pankkitili

-- 3  15.1.2025  Verkkosivujen ylläpito 2025
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (3, 3, '2025-01-15', 'Verkkosivujen ylläpito 2025', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (10, 3, 91, 'D', 96.00, 'Verkkosivujen ylläpito 2025', 0), -- 7540 Verkkosivukulut
    (11, 3, 19, 'K', 96.00, 'Verkkosivujen ylläpito 2025', 0); -- 1910 Pankkitili

-- 4  20.1.2025  Toiminnantarkastus 2024
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (4, 4, '2025-01-20', 'Toiminnantarkastus 2024', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (12, 4, 36, 'D', 230.00, 'Toiminnantarkastus 2024', 0), -- 2960 Siirtovelat
    (13, 4, 19, 'K', 230.00, 'Toiminnantarkastus 2024', 0); -- 1910 Pankkitili

-- 5  24.1.2025  Jäsenmaksut 2025, 17 kpl
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (5, 5, '2025-01-24', 'Jäsenmaksut 2025, 17 kpl', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (14, 5, 19, 'D', 425.00, 'Jäsenmaksut 2025, 17 kpl', 0), -- 1910 Pankkitili
    (15, 5, 102, 'K', 425.00, 'Jäsenmaksut 2025, 17 kpl', 0); -- 8000 Jäsenmaksut

-- 6  28.1.2025  Pankin palvelumaksut, tammikuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (6, 6, '2025-01-28', 'Pankin palvelumaksut, tammikuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (16, 6, 97, 'D', 7.60, 'Pankin palvelumaksut, tammikuu', 0), -- 7730 Pankkikulut
    (17, 6, 19, 'K', 7.60, 'Pankin palvelumaksut, tammikuu', 0); -- 1910 Pankkitili

-- 7  3.2.2025  Vastuu- ja tapaturmavakuutus 2025
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (7, 7, '2025-02-03', 'Vastuu- ja tapaturmavakuutus 2025', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (18, 7, 94, 'D', 232.00, 'Vastuu- ja tapaturmavakuutus 2025', 0), -- 7700 Vakuutukset
    (19, 7, 19, 'K', 232.00, 'Vastuu- ja tapaturmavakuutus 2025', 0); -- 1910 Pankkitili

-- 8  5.2.2025  Kerhohuoneen vuokra, helmikuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (8, 8, '2025-02-05', 'Kerhohuoneen vuokra, helmikuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (20, 8, 74, 'D', 300.00, 'Kerhohuoneen vuokra, helmikuu', 0), -- 7000 Toimitilan vuokra
    (21, 8, 19, 'K', 300.00, 'Kerhohuoneen vuokra, helmikuu', 0); -- 1910 Pankkitili

-- 9  11.2.2025  Jäsenmaksut 2025, 18 kpl
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (9, 9, '2025-02-11', 'Jäsenmaksut 2025, 18 kpl', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (22, 9, 19, 'D', 450.00, 'Jäsenmaksut 2025, 18 kpl', 0), -- 1910 Pankkitili
    (23, 9, 102, 'K', 450.00, 'Jäsenmaksut 2025, 18 kpl', 0); -- 8000 Jäsenmaksut

-- 10  27.2.2025  Jäsenmaksut 2025, 18 kpl
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (10, 10, '2025-02-27', 'Jäsenmaksut 2025, 18 kpl', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (24, 10, 19, 'D', 450.00, 'Jäsenmaksut 2025, 18 kpl', 0), -- 1910 Pankkitili
    (25, 10, 102, 'K', 450.00, 'Jäsenmaksut 2025, 18 kpl', 0); -- 8000 Jäsenmaksut

-- 11  28.2.2025  Pankin palvelumaksut, helmikuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (11, 11, '2025-02-28', 'Pankin palvelumaksut, helmikuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (26, 11, 97, 'D', 8.30, 'Pankin palvelumaksut, helmikuu', 0), -- 7730 Pankkikulut
    (27, 11, 19, 'K', 8.30, 'Pankin palvelumaksut, helmikuu', 0); -- 1910 Pankkitili

-- 12  5.3.2025  Kerhohuoneen vuokra, maaliskuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (12, 12, '2025-03-05', 'Kerhohuoneen vuokra, maaliskuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (28, 12, 74, 'D', 300.00, 'Kerhohuoneen vuokra, maaliskuu', 0), -- 7000 Toimitilan vuokra
    (29, 12, 19, 'K', 300.00, 'Kerhohuoneen vuokra, maaliskuu', 0); -- 1910 Pankkitili

-- 13  8.3.2025  Kevätkonsertti, lipputulot
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (13, 13, '2025-03-08', 'Kevätkonsertti, lipputulot', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (30, 13, 18, 'D', 620.00, 'Kevätkonsertti, lipputulot', 0), -- 1900 Käteiskassa
    (31, 13, 19, 'D', 455.00, 'Kevätkonsertti, lipputulot', 0), -- 1910 Pankkitili
    (32, 13, 42, 'K', 1075.00, 'Kevätkonsertti, lipputulot', 0); -- 3100 Tapahtumien pääsyliput

-- 14  10.3.2025  Kevätkonsertti, esiintyjän palkkio
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (14, 14, '2025-03-10', 'Kevätkonsertti, esiintyjän palkkio', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (33, 14, 54, 'D', 550.00, 'Kevätkonsertti, esiintyjän palkkio', 0), -- 4110 Esiintyjien palkkiot
    (34, 14, 19, 'K', 550.00, 'Kevätkonsertti, esiintyjän palkkio', 0); -- 1910 Pankkitili

-- 15  11.3.2025  Kassan talletus pankkiin
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (15, 15, '2025-03-11', 'Kassan talletus pankkiin', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (35, 15, 19, 'D', 600.00, 'Kassan talletus pankkiin', 0), -- 1910 Pankkitili
    (36, 15, 18, 'K', 600.00, 'Kassan talletus pankkiin', 0); -- 1900 Käteiskassa

-- 16  14.3.2025  Jäsenmaksut 2025, 13 kpl
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (16, 16, '2025-03-14', 'Jäsenmaksut 2025, 13 kpl', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (37, 16, 19, 'D', 325.00, 'Jäsenmaksut 2025, 13 kpl', 0), -- 1910 Pankkitili
    (38, 16, 102, 'K', 325.00, 'Jäsenmaksut 2025, 13 kpl', 0); -- 8000 Jäsenmaksut

-- 17  18.3.2025  Kevätkokouksen tarjoilut
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (17, 17, '2025-03-18', 'Kevätkokouksen tarjoilut', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (39, 17, 86, 'D', 64.90, 'Kevätkokouksen tarjoilut', 0), -- 7410 Vuosikokouskulut
    (40, 17, 19, 'K', 64.90, 'Kevätkokouksen tarjoilut', 0); -- 1910 Pankkitili

-- 18  28.3.2025  Pankin palvelumaksut, maaliskuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (18, 18, '2025-03-28', 'Pankin palvelumaksut, maaliskuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (41, 18, 97, 'D', 9.00, 'Pankin palvelumaksut, maaliskuu', 0), -- 7730 Pankkikulut
    (42, 18, 19, 'K', 9.00, 'Pankin palvelumaksut, maaliskuu', 0); -- 1910 Pankkitili

-- 19  31.3.2025  Jäsenmaksut 2025, 18 kpl
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (19, 19, '2025-03-31', 'Jäsenmaksut 2025, 18 kpl', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (43, 19, 19, 'D', 450.00, 'Jäsenmaksut 2025, 18 kpl', 0), -- 1910 Pankkitili
    (44, 19, 102, 'K', 450.00, 'Jäsenmaksut 2025, 18 kpl', 0); -- 8000 Jäsenmaksut

-- 20  5.4.2025  Kerhohuoneen vuokra, huhtikuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (20, 20, '2025-04-05', 'Kerhohuoneen vuokra, huhtikuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (45, 20, 74, 'D', 300.00, 'Kerhohuoneen vuokra, huhtikuu', 0), -- 7000 Toimitilan vuokra
    (46, 20, 19, 'K', 300.00, 'Kerhohuoneen vuokra, huhtikuu', 0); -- 1910 Pankkitili

-- 21  10.4.2025  Kunnan toiminta-avustus 2025
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (21, 21, '2025-04-10', 'Kunnan toiminta-avustus 2025', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (47, 21, 19, 'D', 1600.00, 'Kunnan toiminta-avustus 2025', 0), -- 1910 Pankkitili
    (48, 21, 122, 'K', 1600.00, 'Kunnan toiminta-avustus 2025', 0); -- 9500 Kunnan toiminta-avustus

-- 22  22.4.2025  Jäsenmaksut 2025, 18 kpl
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (22, 22, '2025-04-22', 'Jäsenmaksut 2025, 18 kpl', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (49, 22, 19, 'D', 450.00, 'Jäsenmaksut 2025, 18 kpl', 0), -- 1910 Pankkitili
    (50, 22, 102, 'K', 450.00, 'Jäsenmaksut 2025, 18 kpl', 0); -- 8000 Jäsenmaksut

-- 23  28.4.2025  Pankin palvelumaksut, huhtikuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (23, 23, '2025-04-28', 'Pankin palvelumaksut, huhtikuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (51, 23, 97, 'D', 9.00, 'Pankin palvelumaksut, huhtikuu', 0), -- 7730 Pankkikulut
    (52, 23, 19, 'K', 9.00, 'Pankin palvelumaksut, huhtikuu', 0); -- 1910 Pankkitili

-- 24  5.5.2025  Kerhohuoneen vuokra, toukokuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (24, 24, '2025-05-05', 'Kerhohuoneen vuokra, toukokuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (53, 24, 74, 'D', 300.00, 'Kerhohuoneen vuokra, toukokuu', 0), -- 7000 Toimitilan vuokra
    (54, 24, 19, 'K', 300.00, 'Kerhohuoneen vuokra, toukokuu', 0); -- 1910 Pankkitili

-- 25  28.5.2025  Pankin palvelumaksut, toukokuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (25, 25, '2025-05-28', 'Pankin palvelumaksut, toukokuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (55, 25, 97, 'D', 7.60, 'Pankin palvelumaksut, toukokuu', 0), -- 7730 Pankkikulut
    (56, 25, 19, 'K', 7.60, 'Pankin palvelumaksut, toukokuu', 0); -- 1910 Pankkitili

-- 26  5.6.2025  Kerhohuoneen vuokra, kesäkuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (26, 26, '2025-06-05', 'Kerhohuoneen vuokra, kesäkuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (57, 26, 74, 'D', 300.00, 'Kerhohuoneen vuokra, kesäkuu', 0), -- 7000 Toimitilan vuokra
    (58, 26, 19, 'K', 300.00, 'Kerhohuoneen vuokra, kesäkuu', 0); -- 1910 Pankkitili

-- 27  28.6.2025  Pankin palvelumaksut, kesäkuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (27, 27, '2025-06-28', 'Pankin palvelumaksut, kesäkuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (59, 27, 97, 'D', 7.95, 'Pankin palvelumaksut, kesäkuu', 0), -- 7730 Pankkikulut
    (60, 27, 19, 'K', 7.95, 'Pankin palvelumaksut, kesäkuu', 0); -- 1910 Pankkitili

-- 28  5.7.2025  Kerhohuoneen vuokra, heinäkuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (28, 28, '2025-07-05', 'Kerhohuoneen vuokra, heinäkuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (61, 28, 74, 'D', 300.00, 'Kerhohuoneen vuokra, heinäkuu', 0), -- 7000 Toimitilan vuokra
    (62, 28, 19, 'K', 300.00, 'Kerhohuoneen vuokra, heinäkuu', 0); -- 1910 Pankkitili

-- 29  8.7.2025  Kyläjuhla, kahvion ostot
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (29, 29, '2025-07-08', 'Kyläjuhla, kahvion ostot', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (63, 29, 112, 'D', 187.35, 'Kyläjuhla, kahvion ostot', 0), -- 8510 Kahvion ja kioskin ostot
    (64, 29, 19, 'K', 187.35, 'Kyläjuhla, kahvion ostot', 0); -- 1910 Pankkitili

-- 30  12.7.2025  Kyläjuhla, lipputulot ja kahvio
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (30, 30, '2025-07-12', 'Kyläjuhla, lipputulot ja kahvio', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (65, 30, 18, 'D', 890.50, 'Kyläjuhla, lipputulot ja kahvio', 0), -- 1900 Käteiskassa
    (66, 30, 19, 'D', 612.00, 'Kyläjuhla, lipputulot ja kahvio', 0), -- 1910 Pankkitili
    (67, 30, 42, 'K', 1080.00, 'Kyläjuhla, pääsyliput', 0), -- 3100 Tapahtumien pääsyliput
    (68, 30, 107, 'K', 422.50, 'Kyläjuhla, kahvio', 0); -- 8310 Kahvio- ja kioskimyynti

-- 31  14.7.2025  Kyläjuhla, esiintyjät
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (31, 31, '2025-07-14', 'Kyläjuhla, esiintyjät', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (69, 31, 54, 'D', 700.00, 'Kyläjuhla, esiintyjät', 0), -- 4110 Esiintyjien palkkiot
    (70, 31, 19, 'K', 700.00, 'Kyläjuhla, esiintyjät', 0); -- 1910 Pankkitili

-- 32  15.7.2025  Kassan talletus pankkiin
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (32, 32, '2025-07-15', 'Kassan talletus pankkiin', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (71, 32, 19, 'D', 850.00, 'Kassan talletus pankkiin', 0), -- 1910 Pankkitili
    (72, 32, 18, 'K', 850.00, 'Kassan talletus pankkiin', 0); -- 1900 Käteiskassa

-- 33  28.7.2025  Pankin palvelumaksut, heinäkuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (33, 33, '2025-07-28', 'Pankin palvelumaksut, heinäkuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (73, 33, 97, 'D', 9.00, 'Pankin palvelumaksut, heinäkuu', 0), -- 7730 Pankkikulut
    (74, 33, 19, 'K', 9.00, 'Pankin palvelumaksut, heinäkuu', 0); -- 1910 Pankkitili

-- 34  5.8.2025  Kerhohuoneen vuokra, elokuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (34, 34, '2025-08-05', 'Kerhohuoneen vuokra, elokuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (75, 34, 74, 'D', 300.00, 'Kerhohuoneen vuokra, elokuu', 0), -- 7000 Toimitilan vuokra
    (76, 34, 19, 'K', 300.00, 'Kerhohuoneen vuokra, elokuu', 0); -- 1910 Pankkitili

-- 35  28.8.2025  Pankin palvelumaksut, elokuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (35, 35, '2025-08-28', 'Pankin palvelumaksut, elokuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (77, 35, 97, 'D', 9.00, 'Pankin palvelumaksut, elokuu', 0), -- 7730 Pankkikulut
    (78, 35, 19, 'K', 9.00, 'Pankin palvelumaksut, elokuu', 0); -- 1910 Pankkitili

-- 36  2.9.2025  Syysretki, osallistumismaksut
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (36, 36, '2025-09-02', 'Syysretki, osallistumismaksut', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (79, 36, 19, 'D', 1260.00, 'Syysretki, osallistumismaksut', 0), -- 1910 Pankkitili
    (80, 36, 44, 'K', 1260.00, 'Syysretki, osallistumismaksut', 0); -- 3200 Retkien ja matkojen tuotot

-- 37  5.9.2025  Kerhohuoneen vuokra, syyskuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (37, 37, '2025-09-05', 'Kerhohuoneen vuokra, syyskuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (81, 37, 74, 'D', 300.00, 'Kerhohuoneen vuokra, syyskuu', 0), -- 7000 Toimitilan vuokra
    (82, 37, 19, 'K', 300.00, 'Kerhohuoneen vuokra, syyskuu', 0); -- 1910 Pankkitili

-- 38  14.9.2025  Syysretki, bussikuljetus
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (38, 38, '2025-09-14', 'Syysretki, bussikuljetus', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (83, 38, 57, 'D', 980.00, 'Syysretki, bussikuljetus', 0), -- 4200 Retkien ja matkojen kulut
    (84, 38, 19, 'K', 980.00, 'Syysretki, bussikuljetus', 0); -- 1910 Pankkitili

-- 39  28.9.2025  Pankin palvelumaksut, syyskuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (39, 39, '2025-09-28', 'Pankin palvelumaksut, syyskuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (85, 39, 97, 'D', 9.00, 'Pankin palvelumaksut, syyskuu', 0), -- 7730 Pankkikulut
    (86, 39, 19, 'K', 9.00, 'Pankin palvelumaksut, syyskuu', 0); -- 1910 Pankkitili

-- 40  5.10.2025  Kerhohuoneen vuokra, lokakuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (40, 40, '2025-10-05', 'Kerhohuoneen vuokra, lokakuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (87, 40, 74, 'D', 300.00, 'Kerhohuoneen vuokra, lokakuu', 0), -- 7000 Toimitilan vuokra
    (88, 40, 19, 'K', 300.00, 'Kerhohuoneen vuokra, lokakuu', 0); -- 1910 Pankkitili

-- 41  28.10.2025  Pankin palvelumaksut, lokakuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (41, 41, '2025-10-28', 'Pankin palvelumaksut, lokakuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (89, 41, 97, 'D', 8.65, 'Pankin palvelumaksut, lokakuu', 0), -- 7730 Pankkikulut
    (90, 41, 19, 'K', 8.65, 'Pankin palvelumaksut, lokakuu', 0); -- 1910 Pankkitili

-- 42  5.11.2025  Kerhohuoneen vuokra, marraskuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (42, 42, '2025-11-05', 'Kerhohuoneen vuokra, marraskuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (91, 42, 74, 'D', 300.00, 'Kerhohuoneen vuokra, marraskuu', 0), -- 7000 Toimitilan vuokra
    (92, 42, 19, 'K', 300.00, 'Kerhohuoneen vuokra, marraskuu', 0); -- 1910 Pankkitili

-- 43  28.11.2025  Pankin palvelumaksut, marraskuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (43, 43, '2025-11-28', 'Pankin palvelumaksut, marraskuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (93, 43, 97, 'D', 9.00, 'Pankin palvelumaksut, marraskuu', 0), -- 7730 Pankkikulut
    (94, 43, 19, 'K', 9.00, 'Pankin palvelumaksut, marraskuu', 0); -- 1910 Pankkitili

-- 44  2.12.2025  Joulumyyjäisten arpajaispalkinnot
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (44, 44, '2025-12-02', 'Joulumyyjäisten arpajaispalkinnot', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (95, 44, 111, 'D', 118.60, 'Joulumyyjäisten arpajaispalkinnot', 0), -- 8500 Myyjäisten ja arpajaisten kulut
    (96, 44, 19, 'K', 118.60, 'Joulumyyjäisten arpajaispalkinnot', 0); -- 1910 Pankkitili

-- 45  5.12.2025  Kerhohuoneen vuokra, joulukuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (45, 45, '2025-12-05', 'Kerhohuoneen vuokra, joulukuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (97, 45, 74, 'D', 300.00, 'Kerhohuoneen vuokra, joulukuu', 0), -- 7000 Toimitilan vuokra
    (98, 45, 19, 'K', 300.00, 'Kerhohuoneen vuokra, joulukuu', 0); -- 1910 Pankkitili

-- 46  6.12.2025  Joulumyyjäiset
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (46, 46, '2025-12-06', 'Joulumyyjäiset', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (99, 46, 18, 'D', 742.80, 'Joulumyyjäiset', 0), -- 1900 Käteiskassa
    (100, 46, 106, 'K', 742.80, 'Joulumyyjäiset', 0); -- 8300 Myyjäiset ja arpajaiset

-- 47  8.12.2025  Kassan talletus pankkiin
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (47, 47, '2025-12-08', 'Kassan talletus pankkiin', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (101, 47, 19, 'D', 700.00, 'Kassan talletus pankkiin', 0), -- 1910 Pankkitili
    (102, 47, 18, 'K', 700.00, 'Kassan talletus pankkiin', 0); -- 1900 Käteiskassa

-- 48  28.12.2025  Pankin palvelumaksut, joulukuu
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (48, 48, '2025-12-28', 'Pankin palvelumaksut, joulukuu', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (103, 48, 97, 'D', 9.00, 'Pankin palvelumaksut, joulukuu', 0), -- 7730 Pankkikulut
    (104, 48, 19, 'K', 9.00, 'Pankin palvelumaksut, joulukuu', 0); -- 1910 Pankkitili

-- 49  31.12.2025  Säästötilin korko 2025
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (49, 49, '2025-12-31', 'Säästötilin korko 2025', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (105, 49, 20, 'D', 38.42, 'Säästötilin korko 2025', 0), -- 1920 Säästötili
    (106, 49, 115, 'K', 38.42, 'Säästötilin korko 2025', 0); -- 9000 Korkotuotot

-- 50  31.12.2025  Suunnitelman mukaiset poistot 2025
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (50, 50, '2025-12-31', 'Suunnitelman mukaiset poistot 2025', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (107, 50, 73, 'D', 450.00, 'Suunnitelman mukaiset poistot 2025', 0), -- 6800 Suunnitelman mukaiset poistot
    (108, 50, 5, 'K', 450.00, 'Suunnitelman mukaiset poistot 2025', 0); -- 1160 Koneet ja kalusto

-- 51  31.12.2025  Toiminnantarkastus 2025, jaksotus
INSERT INTO toE (toEID, toENumero, toEPvm, toESelite, toEAvaustosite) VALUES (51, 51, '2025-12-31', 'Toiminnantarkastus 2025, jaksotus', 0);
INSERT INTO viE (viEID, viEtoID, viEtlID, viETyyppi, viEArvo, viESelite, viEAvausvienti) VALUES
    (109, 51, 95, 'D', 250.00, 'Toiminnantarkastus 2025, jaksotus', 0), -- 7710 Tilintarkastus ja toiminnantarkastus
    (110, 51, 36, 'K', 250.00, 'Toiminnantarkastus 2025, jaksotus', 0); -- 2960 Siirtovelat

-- Kuluvan tilikauden 2026 tositteet ja viennit

-- 1  1.1.2026  Tilinavausviennit
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (1, 1, '2026-01-01', 'Tilinavausviennit', 1);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (1, 5, 'D', 1350.00, 'Tilinavausviennit', 1), -- 1160 Koneet ja kalusto
    (1, 18, 'D', 288.70, 'Tilinavausviennit', 1), -- 1900 Käteiskassa
    (1, 19, 'D', 7177.40, 'Tilinavausviennit', 1), -- 1910 Pankkitili
    (1, 20, 'D', 4038.42, 'Tilinavausviennit', 1), -- 1920 Säästötili
    (1, 22, 'K', 3000.00, 'Tilinavausviennit', 1), -- 2060 Toimintarahasto
    (1, 24, 'K', 9604.52, 'Tilinavausviennit', 1), -- 2250 Edellisten tilikausien ylijäämä (alijäämä)
    (1, 36, 'K', 250.00, 'Tilinavausviennit', 1); -- 2960 Siirtovelat

-- 2  5.1.2026  Kerhohuoneen vuokra, tammikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (2, 2, '2026-01-05', 'Kerhohuoneen vuokra, tammikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (2, 74, 'D', 320.00, 'Kerhohuoneen vuokra, tammikuu', 0), -- 7000 Toimitilan vuokra
    (2, 19, 'K', 320.00, 'Kerhohuoneen vuokra, tammikuu', 0); -- 1910 Pankkitili

-- 3  12.1.2026  Puhelinliittymä, tammikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (3, 3, '2026-01-12', 'Puhelinliittymä, tammikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (3, 88, 'D', 19.90, 'Puhelinliittymä, tammikuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (3, 19, 'K', 19.90, 'Puhelinliittymä, tammikuu', 0); -- 1910 Pankkitili

-- 4  12.1.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (4, 4, '2026-01-12', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (4, 19, 'D', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (4, 46, 'K', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 5  14.1.2026  Toiminnantarkastus 2025
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (5, 5, '2026-01-14', 'Toiminnantarkastus 2025', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (5, 36, 'D', 250.00, 'Toiminnantarkastus 2025', 0), -- 2960 Siirtovelat
    (5, 19, 'K', 250.00, 'Toiminnantarkastus 2025', 0); -- 1910 Pankkitili

-- 6  15.1.2026  Verkkosivujen ylläpito 2026
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (6, 6, '2026-01-15', 'Verkkosivujen ylläpito 2026', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (6, 91, 'D', 108.00, 'Verkkosivujen ylläpito 2026', 0), -- 7540 Verkkosivukulut
    (6, 19, 'K', 108.00, 'Verkkosivujen ylläpito 2026', 0); -- 1910 Pankkitili

-- 7  16.1.2026  Kerhohuoneen sähkö, tammikuu–maaliskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (7, 7, '2026-01-16', 'Kerhohuoneen sähkö, tammikuu–maaliskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (7, 75, 'D', 96.45, 'Kerhohuoneen sähkö, tammikuu–maaliskuu', 0), -- 7010 Sähkö ja lämpö
    (7, 19, 'K', 96.45, 'Kerhohuoneen sähkö, tammikuu–maaliskuu', 0); -- 1910 Pankkitili

-- 8  19.1.2026  Jäsenmaksut 2026, 9 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (8, 8, '2026-01-19', 'Jäsenmaksut 2026, 9 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (8, 19, 'D', 225.00, 'Jäsenmaksut 2026, 9 kpl', 0), -- 1910 Pankkitili
    (8, 102, 'K', 225.00, 'Jäsenmaksut 2026, 9 kpl', 0); -- 8000 Jäsenmaksut

-- 9  21.1.2026  Valokuvauskurssi, kurssimaksut 6 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (9, 9, '2026-01-21', 'Valokuvauskurssi, kurssimaksut 6 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (9, 19, 'D', 360.00, 'Valokuvauskurssi, kurssimaksut 6 kpl', 0), -- 1910 Pankkitili
    (9, 39, 'K', 360.00, 'Valokuvauskurssi, kurssimaksut 6 kpl', 0); -- 3000 Kurssimaksut

-- 10  26.1.2026  Jäsenmaksut 2026, 12 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (10, 10, '2026-01-26', 'Jäsenmaksut 2026, 12 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (10, 19, 'D', 300.00, 'Jäsenmaksut 2026, 12 kpl', 0), -- 1910 Pankkitili
    (10, 102, 'K', 300.00, 'Jäsenmaksut 2026, 12 kpl', 0); -- 8000 Jäsenmaksut

-- 11  28.1.2026  Pankin palvelumaksut, tammikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (11, 11, '2026-01-28', 'Pankin palvelumaksut, tammikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (11, 97, 'D', 9.80, 'Pankin palvelumaksut, tammikuu', 0), -- 7730 Pankkikulut
    (11, 19, 'K', 9.80, 'Pankin palvelumaksut, tammikuu', 0); -- 1910 Pankkitili

-- 12  28.1.2026  Valokuvauskurssi, kurssimaksut 4 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (12, 12, '2026-01-28', 'Valokuvauskurssi, kurssimaksut 4 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (12, 19, 'D', 240.00, 'Valokuvauskurssi, kurssimaksut 4 kpl', 0), -- 1910 Pankkitili
    (12, 39, 'K', 240.00, 'Valokuvauskurssi, kurssimaksut 4 kpl', 0); -- 3000 Kurssimaksut

-- 13  30.1.2026  Kirjanpito-ohjelman vuosilisenssi
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (13, 13, '2026-01-30', 'Kirjanpito-ohjelman vuosilisenssi', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (13, 90, 'D', 149.00, 'Kirjanpito-ohjelman vuosilisenssi', 0), -- 7530 Atk-ohjelmistot ja -palvelut
    (13, 19, 'K', 149.00, 'Kirjanpito-ohjelman vuosilisenssi', 0); -- 1910 Pankkitili

-- 14  2.2.2026  Jäsenmaksut 2026, 7 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (14, 14, '2026-02-02', 'Jäsenmaksut 2026, 7 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (14, 19, 'D', 175.00, 'Jäsenmaksut 2026, 7 kpl', 0), -- 1910 Pankkitili
    (14, 102, 'K', 175.00, 'Jäsenmaksut 2026, 7 kpl', 0); -- 8000 Jäsenmaksut

-- 15  4.2.2026  Vastuu- ja tapaturmavakuutus 2026
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (15, 15, '2026-02-04', 'Vastuu- ja tapaturmavakuutus 2026', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (15, 94, 'D', 245.00, 'Vastuu- ja tapaturmavakuutus 2026', 0), -- 7700 Vakuutukset
    (15, 19, 'K', 245.00, 'Vastuu- ja tapaturmavakuutus 2026', 0); -- 1910 Pankkitili

-- 16  4.2.2026  Valokuvauskurssi, kurssimaksut 2 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (16, 16, '2026-02-04', 'Valokuvauskurssi, kurssimaksut 2 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (16, 19, 'D', 120.00, 'Valokuvauskurssi, kurssimaksut 2 kpl', 0), -- 1910 Pankkitili
    (16, 39, 'K', 120.00, 'Valokuvauskurssi, kurssimaksut 2 kpl', 0); -- 3000 Kurssimaksut

-- 17  5.2.2026  Kerhohuoneen vuokra, helmikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (17, 17, '2026-02-05', 'Kerhohuoneen vuokra, helmikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (17, 74, 'D', 320.00, 'Kerhohuoneen vuokra, helmikuu', 0), -- 7000 Toimitilan vuokra
    (17, 19, 'K', 320.00, 'Kerhohuoneen vuokra, helmikuu', 0); -- 1910 Pankkitili

-- 18  6.2.2026  Jäsenmaksut 2026, 5 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (18, 18, '2026-02-06', 'Jäsenmaksut 2026, 5 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (18, 19, 'D', 125.00, 'Jäsenmaksut 2026, 5 kpl', 0), -- 1910 Pankkitili
    (18, 102, 'K', 125.00, 'Jäsenmaksut 2026, 5 kpl', 0); -- 8000 Jäsenmaksut

-- 19  9.2.2026  Kannatusjäsenmaksu 2026
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (19, 19, '2026-02-09', 'Kannatusjäsenmaksu 2026', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (19, 19, 'D', 100.00, 'Kannatusjäsenmaksu 2026', 0), -- 1910 Pankkitili
    (19, 103, 'K', 100.00, 'Kannatusjäsenmaksu 2026', 0); -- 8010 Kannatusjäsenmaksut

-- 20  10.2.2026  Valokuvauskurssi, tulosteet ja kehykset
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (20, 20, '2026-02-10', 'Valokuvauskurssi, tulosteet ja kehykset', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (20, 59, 'D', 118.90, 'Valokuvauskurssi, tulosteet ja kehykset', 0), -- 4400 Tarvikkeet ja materiaalit
    (20, 19, 'K', 118.90, 'Valokuvauskurssi, tulosteet ja kehykset', 0); -- 1910 Pankkitili

-- 21  12.2.2026  Puhelinliittymä, helmikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (21, 21, '2026-02-12', 'Puhelinliittymä, helmikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (21, 88, 'D', 19.90, 'Puhelinliittymä, helmikuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (21, 19, 'K', 19.90, 'Puhelinliittymä, helmikuu', 0); -- 1910 Pankkitili

-- 22  13.2.2026  Jäsenmaksut 2026, 8 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (22, 22, '2026-02-13', 'Jäsenmaksut 2026, 8 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (22, 19, 'D', 200.00, 'Jäsenmaksut 2026, 8 kpl', 0), -- 1910 Pankkitili
    (22, 102, 'K', 200.00, 'Jäsenmaksut 2026, 8 kpl', 0); -- 8000 Jäsenmaksut

-- 23  14.2.2026  Laskiaisrieha, kahvion ostot
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (23, 23, '2026-02-14', 'Laskiaisrieha, kahvion ostot', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (23, 112, 'D', 96.35, 'Laskiaisrieha, kahvion ostot', 0), -- 8510 Kahvion ja kioskin ostot
    (23, 19, 'K', 96.35, 'Laskiaisrieha, kahvion ostot', 0); -- 1910 Pankkitili

-- 24  15.2.2026  Laskiaisrieha, kahvio
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (24, 24, '2026-02-15', 'Laskiaisrieha, kahvio', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (24, 18, 'D', 286.50, 'Laskiaisrieha, kahvio', 0), -- 1900 Käteiskassa
    (24, 107, 'K', 286.50, 'Laskiaisrieha, kahvio', 0); -- 8310 Kahvio- ja kioskimyynti

-- 25  16.2.2026  Laskiaisrieha, mäenlaskupaikan vuokra
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (25, 25, '2026-02-16', 'Laskiaisrieha, mäenlaskupaikan vuokra', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (25, 56, 'D', 80.00, 'Laskiaisrieha, mäenlaskupaikan vuokra', 0), -- 4130 Tapahtumien tilavuokrat
    (25, 19, 'K', 80.00, 'Laskiaisrieha, mäenlaskupaikan vuokra', 0); -- 1910 Pankkitili

-- 26  18.2.2026  Maakunnan kotiseutuliiton jäsenmaksu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (26, 26, '2026-02-18', 'Maakunnan kotiseutuliiton jäsenmaksu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (26, 98, 'D', 85.00, 'Maakunnan kotiseutuliiton jäsenmaksu', 0), -- 7740 Jäsenmaksut muille yhteisöille
    (26, 19, 'K', 85.00, 'Maakunnan kotiseutuliiton jäsenmaksu', 0); -- 1910 Pankkitili

-- 27  20.2.2026  Jäsenmaksut 2026, 6 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (27, 27, '2026-02-20', 'Jäsenmaksut 2026, 6 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (27, 19, 'D', 150.00, 'Jäsenmaksut 2026, 6 kpl', 0), -- 1910 Pankkitili
    (27, 102, 'K', 150.00, 'Jäsenmaksut 2026, 6 kpl', 0); -- 8000 Jäsenmaksut

-- 28  23.2.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (28, 28, '2026-02-23', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (28, 19, 'D', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (28, 46, 'K', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 29  25.2.2026  Valokuvauskurssi, ohjaajan palkkio (lasku 114)
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (29, 29, '2026-02-25', 'Valokuvauskurssi, ohjaajan palkkio (lasku 114)', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (29, 52, 'D', 640.00, 'Valokuvauskurssi, ohjaajan palkkio (lasku 114)', 0), -- 4010 Ohjaajien palkkiot
    (29, 19, 'K', 640.00, 'Valokuvauskurssi, ohjaajan palkkio (lasku 114)', 0); -- 1910 Pankkitili

-- 30  27.2.2026  Jäsenmaksut 2026, 7 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (30, 30, '2026-02-27', 'Jäsenmaksut 2026, 7 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (30, 19, 'D', 175.00, 'Jäsenmaksut 2026, 7 kpl', 0), -- 1910 Pankkitili
    (30, 102, 'K', 175.00, 'Jäsenmaksut 2026, 7 kpl', 0); -- 8000 Jäsenmaksut

-- 31  28.2.2026  Pankin palvelumaksut, helmikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (31, 31, '2026-02-28', 'Pankin palvelumaksut, helmikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (31, 97, 'D', 9.45, 'Pankin palvelumaksut, helmikuu', 0), -- 7730 Pankkikulut
    (31, 19, 'K', 9.45, 'Pankin palvelumaksut, helmikuu', 0); -- 1910 Pankkitili

-- 32  2.3.2026  Kannatusjäsenmaksu 2026
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (32, 32, '2026-03-02', 'Kannatusjäsenmaksu 2026', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (32, 19, 'D', 100.00, 'Kannatusjäsenmaksu 2026', 0), -- 1910 Pankkitili
    (32, 103, 'K', 100.00, 'Kannatusjäsenmaksu 2026', 0); -- 8010 Kannatusjäsenmaksut

-- 33  3.3.2026  Kevätkokouksen kokouskutsu, postitus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (33, 33, '2026-03-03', 'Kevätkokouksen kokouskutsu, postitus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (33, 89, 'D', 62.40, 'Kevätkokouksen kokouskutsu, postitus', 0), -- 7520 Posti- ja lähetyskulut
    (33, 19, 'K', 62.40, 'Kevätkokouksen kokouskutsu, postitus', 0); -- 1910 Pankkitili

-- 34  5.3.2026  Kerhohuoneen vuokra, maaliskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (34, 34, '2026-03-05', 'Kerhohuoneen vuokra, maaliskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (34, 74, 'D', 320.00, 'Kerhohuoneen vuokra, maaliskuu', 0), -- 7000 Toimitilan vuokra
    (34, 19, 'K', 320.00, 'Kerhohuoneen vuokra, maaliskuu', 0); -- 1910 Pankkitili

-- 35  6.3.2026  Jäsenmaksut 2026, 7 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (35, 35, '2026-03-06', 'Jäsenmaksut 2026, 7 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (35, 19, 'D', 175.00, 'Jäsenmaksut 2026, 7 kpl', 0), -- 1910 Pankkitili
    (35, 102, 'K', 175.00, 'Jäsenmaksut 2026, 7 kpl', 0); -- 8000 Jäsenmaksut

-- 36  12.3.2026  Puhelinliittymä, maaliskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (36, 36, '2026-03-12', 'Puhelinliittymä, maaliskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (36, 88, 'D', 19.90, 'Puhelinliittymä, maaliskuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (36, 19, 'K', 19.90, 'Puhelinliittymä, maaliskuu', 0); -- 1910 Pankkitili

-- 37  13.3.2026  Jäsenmaksut 2026, 14 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (37, 37, '2026-03-13', 'Jäsenmaksut 2026, 14 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (37, 19, 'D', 350.00, 'Jäsenmaksut 2026, 14 kpl', 0), -- 1910 Pankkitili
    (37, 102, 'K', 350.00, 'Jäsenmaksut 2026, 14 kpl', 0); -- 8000 Jäsenmaksut

-- 38  16.3.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (38, 38, '2026-03-16', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (38, 19, 'D', 120.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (38, 46, 'K', 120.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 39  20.3.2026  Jäsenmaksut 2026, 8 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (39, 39, '2026-03-20', 'Jäsenmaksut 2026, 8 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (39, 19, 'D', 200.00, 'Jäsenmaksut 2026, 8 kpl', 0), -- 1910 Pankkitili
    (39, 102, 'K', 200.00, 'Jäsenmaksut 2026, 8 kpl', 0); -- 8000 Jäsenmaksut

-- 40  24.3.2026  Kevätkokouksen tarjoilut
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (40, 40, '2026-03-24', 'Kevätkokouksen tarjoilut', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (40, 86, 'D', 71.85, 'Kevätkokouksen tarjoilut', 0), -- 7410 Vuosikokouskulut
    (40, 19, 'K', 71.85, 'Kevätkokouksen tarjoilut', 0); -- 1910 Pankkitili

-- 41  27.3.2026  Jäsenmaksut 2026, 13 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (41, 41, '2026-03-27', 'Jäsenmaksut 2026, 13 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (41, 19, 'D', 325.00, 'Jäsenmaksut 2026, 13 kpl', 0), -- 1910 Pankkitili
    (41, 102, 'K', 325.00, 'Jäsenmaksut 2026, 13 kpl', 0); -- 8000 Jäsenmaksut

-- 42  28.3.2026  Pankin palvelumaksut, maaliskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (42, 42, '2026-03-28', 'Pankin palvelumaksut, maaliskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (42, 97, 'D', 8.75, 'Pankin palvelumaksut, maaliskuu', 0), -- 7730 Pankkikulut
    (42, 19, 'K', 8.75, 'Pankin palvelumaksut, maaliskuu', 0); -- 1910 Pankkitili

-- 43  3.4.2026  Jäsenmaksut 2026, 3 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (43, 43, '2026-04-03', 'Jäsenmaksut 2026, 3 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (43, 19, 'D', 75.00, 'Jäsenmaksut 2026, 3 kpl', 0), -- 1910 Pankkitili
    (43, 102, 'K', 75.00, 'Jäsenmaksut 2026, 3 kpl', 0); -- 8000 Jäsenmaksut

-- 44  5.4.2026  Kerhohuoneen vuokra, huhtikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (44, 44, '2026-04-05', 'Kerhohuoneen vuokra, huhtikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (44, 74, 'D', 320.00, 'Kerhohuoneen vuokra, huhtikuu', 0), -- 7000 Toimitilan vuokra
    (44, 19, 'K', 320.00, 'Kerhohuoneen vuokra, huhtikuu', 0); -- 1910 Pankkitili

-- 45  6.4.2026  Kevätkonsertti, ilmoitukset
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (45, 45, '2026-04-06', 'Kevätkonsertti, ilmoitukset', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (45, 92, 'D', 145.00, 'Kevätkonsertti, ilmoitukset', 0), -- 7600 Ilmoitus- ja markkinointikulut
    (45, 19, 'K', 145.00, 'Kevätkonsertti, ilmoitukset', 0); -- 1910 Pankkitili

-- 46  8.4.2026  Toimistotarvikkeet
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (46, 46, '2026-04-08', 'Toimistotarvikkeet', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (46, 87, 'D', 43.70, 'Toimistotarvikkeet', 0), -- 7500 Toimistotarvikkeet
    (46, 19, 'K', 43.70, 'Toimistotarvikkeet', 0); -- 1910 Pankkitili

-- 47  12.4.2026  Puhelinliittymä, huhtikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (47, 47, '2026-04-12', 'Puhelinliittymä, huhtikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (47, 88, 'D', 19.90, 'Puhelinliittymä, huhtikuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (47, 19, 'K', 19.90, 'Puhelinliittymä, huhtikuu', 0); -- 1910 Pankkitili

-- 48  14.4.2026  Kunnan toiminta-avustus 2026
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (48, 48, '2026-04-14', 'Kunnan toiminta-avustus 2026', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (48, 19, 'D', 1800.00, 'Kunnan toiminta-avustus 2026', 0), -- 1910 Pankkitili
    (48, 122, 'K', 1800.00, 'Kunnan toiminta-avustus 2026', 0); -- 9500 Kunnan toiminta-avustus

-- 49  16.4.2026  Kerhohuoneen sähkö, huhtikuu–kesäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (49, 49, '2026-04-16', 'Kerhohuoneen sähkö, huhtikuu–kesäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (49, 75, 'D', 88.10, 'Kerhohuoneen sähkö, huhtikuu–kesäkuu', 0), -- 7010 Sähkö ja lämpö
    (49, 19, 'K', 88.10, 'Kerhohuoneen sähkö, huhtikuu–kesäkuu', 0); -- 1910 Pankkitili

-- 50  17.4.2026  Jäsenmaksut 2026, 3 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (50, 50, '2026-04-17', 'Jäsenmaksut 2026, 3 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (50, 19, 'D', 75.00, 'Jäsenmaksut 2026, 3 kpl', 0), -- 1910 Pankkitili
    (50, 102, 'K', 75.00, 'Jäsenmaksut 2026, 3 kpl', 0); -- 8000 Jäsenmaksut

-- 51  20.4.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (51, 51, '2026-04-20', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (51, 19, 'D', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (51, 46, 'K', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 52  25.4.2026  Kevätkonsertti, lipputulot
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (52, 52, '2026-04-25', 'Kevätkonsertti, lipputulot', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (52, 18, 'D', 540.00, 'Kevätkonsertti, lipputulot', 0), -- 1900 Käteiskassa
    (52, 19, 'D', 660.00, 'Kevätkonsertti, korttimaksut', 0), -- 1910 Pankkitili
    (52, 42, 'K', 1200.00, 'Kevätkonsertti, lipputulot', 0); -- 3100 Tapahtumien pääsyliput

-- 53  27.4.2026  Kevätkonsertti, kulut
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (53, 53, '2026-04-27', 'Kevätkonsertti, kulut', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (53, 54, 'D', 600.00, 'Esiintyjän palkkio (lasku 7)', 0), -- 4110 Esiintyjien palkkiot
    (53, 56, 'D', 150.00, 'Seurakuntatalon vuokra', 0), -- 4130 Tapahtumien tilavuokrat
    (53, 19, 'K', 750.00, 'Kevätkonsertti, kulut', 0); -- 1910 Pankkitili

-- 54  28.4.2026  Pankin palvelumaksut, huhtikuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (54, 54, '2026-04-28', 'Pankin palvelumaksut, huhtikuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (54, 97, 'D', 8.40, 'Pankin palvelumaksut, huhtikuu', 0), -- 7730 Pankkikulut
    (54, 19, 'K', 8.40, 'Pankin palvelumaksut, huhtikuu', 0); -- 1910 Pankkitili

-- 55  28.4.2026  Kassan talletus pankkiin
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (55, 55, '2026-04-28', 'Kassan talletus pankkiin', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (55, 19, 'D', 700.00, 'Kassan talletus pankkiin', 0), -- 1910 Pankkitili
    (55, 18, 'K', 700.00, 'Kassan talletus pankkiin', 0); -- 1900 Käteiskassa

-- 56  30.4.2026  Jäsenmaksut 2026, 1 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (56, 56, '2026-04-30', 'Jäsenmaksut 2026, 1 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (56, 19, 'D', 25.00, 'Jäsenmaksut 2026, 1 kpl', 0), -- 1910 Pankkitili
    (56, 102, 'K', 25.00, 'Jäsenmaksut 2026, 1 kpl', 0); -- 8000 Jäsenmaksut

-- 57  5.5.2026  Kerhohuoneen vuokra, toukokuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (57, 57, '2026-05-05', 'Kerhohuoneen vuokra, toukokuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (57, 74, 'D', 320.00, 'Kerhohuoneen vuokra, toukokuu', 0), -- 7000 Toimitilan vuokra
    (57, 19, 'K', 320.00, 'Kerhohuoneen vuokra, toukokuu', 0); -- 1910 Pankkitili

-- 58  12.5.2026  Puhelinliittymä, toukokuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (58, 58, '2026-05-12', 'Puhelinliittymä, toukokuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (58, 88, 'D', 19.90, 'Puhelinliittymä, toukokuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (58, 19, 'K', 19.90, 'Puhelinliittymä, toukokuu', 0); -- 1910 Pankkitili

-- 59  12.5.2026  Hallituksen koulutuspäivä, osallistumismaksut
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (59, 59, '2026-05-12', 'Hallituksen koulutuspäivä, osallistumismaksut', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (59, 84, 'D', 120.00, 'Hallituksen koulutuspäivä, osallistumismaksut', 0), -- 7300 Luottamushenkilöiden koulutus
    (59, 19, 'K', 120.00, 'Hallituksen koulutuspäivä, osallistumismaksut', 0); -- 1910 Pankkitili

-- 60  15.5.2026  Jäsenmaksut 2026, 3 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (60, 60, '2026-05-15', 'Jäsenmaksut 2026, 3 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (60, 19, 'D', 75.00, 'Jäsenmaksut 2026, 3 kpl', 0), -- 1910 Pankkitili
    (60, 102, 'K', 75.00, 'Jäsenmaksut 2026, 3 kpl', 0); -- 8000 Jäsenmaksut

-- 61  19.5.2026  Matkakulut, koulutuspäivä
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (61, 61, '2026-05-19', 'Matkakulut, koulutuspäivä', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (61, 82, 'D', 52.50, 'Kilometrikorvaus 210 km', 0), -- 7210 Kilometrikorvaukset
    (61, 81, 'D', 14.00, 'Pysäköinti', 0), -- 7200 Matkakulut
    (61, 19, 'K', 66.50, 'Matkakulut, koulutuspäivä', 0); -- 1910 Pankkitili

-- 62  20.5.2026  Kunnan kohdeavustus, kyläjuhla
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (62, 62, '2026-05-20', 'Kunnan kohdeavustus, kyläjuhla', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (62, 19, 'D', 1200.00, 'Kunnan kohdeavustus, kyläjuhla', 0), -- 1910 Pankkitili
    (62, 47, 'K', 1200.00, 'Kunnan kohdeavustus, kyläjuhla', 0); -- 3500 Kohdeavustukset, kunta

-- 63  25.5.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (63, 63, '2026-05-25', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (63, 19, 'D', 120.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (63, 46, 'K', 120.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 64  27.5.2026  Säätiön avustus kesätyöntekijän palkkaukseen
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (64, 64, '2026-05-27', 'Säätiön avustus kesätyöntekijän palkkaukseen', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (64, 19, 'D', 1800.00, 'Säätiön avustus kesätyöntekijän palkkaukseen', 0), -- 1910 Pankkitili
    (64, 49, 'K', 1800.00, 'Säätiön avustus kesätyöntekijän palkkaukseen', 0); -- 3520 Kohdeavustukset, säätiöt

-- 65  28.5.2026  Pankin palvelumaksut, toukokuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (65, 65, '2026-05-28', 'Pankin palvelumaksut, toukokuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (65, 97, 'D', 9.80, 'Pankin palvelumaksut, toukokuu', 0), -- 7730 Pankkikulut
    (65, 19, 'K', 9.80, 'Pankin palvelumaksut, toukokuu', 0); -- 1910 Pankkitili

-- 66  2.6.2026  Onnittelukukat, kunniajäsen 80 v.
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (66, 66, '2026-06-02', 'Onnittelukukat, kunniajäsen 80 v.', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (66, 100, 'D', 58.00, 'Onnittelukukat, kunniajäsen 80 v.', 0), -- 7760 Lahjat ja muistamiset
    (66, 19, 'K', 58.00, 'Onnittelukukat, kunniajäsen 80 v.', 0); -- 1910 Pankkitili

-- 67  5.6.2026  Kerhohuoneen vuokra, kesäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (67, 67, '2026-06-05', 'Kerhohuoneen vuokra, kesäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (67, 74, 'D', 320.00, 'Kerhohuoneen vuokra, kesäkuu', 0), -- 7000 Toimitilan vuokra
    (67, 19, 'K', 320.00, 'Kerhohuoneen vuokra, kesäkuu', 0); -- 1910 Pankkitili

-- 68  8.6.2026  Tapaturmavakuutus, kesätyöntekijä
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (68, 68, '2026-06-08', 'Tapaturmavakuutus, kesätyöntekijä', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (68, 69, 'D', 36.00, 'Tapaturmavakuutus, kesätyöntekijä', 0), -- 6400 Tapaturmavakuutusmaksut
    (68, 19, 'K', 36.00, 'Tapaturmavakuutus, kesätyöntekijä', 0); -- 1910 Pankkitili

-- 69  12.6.2026  Puhelinliittymä, kesäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (69, 69, '2026-06-12', 'Puhelinliittymä, kesäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (69, 88, 'D', 19.90, 'Puhelinliittymä, kesäkuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (69, 19, 'K', 19.90, 'Puhelinliittymä, kesäkuu', 0); -- 1910 Pankkitili

-- 70  12.6.2026  Jäsenmaksut 2026, 2 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (70, 70, '2026-06-12', 'Jäsenmaksut 2026, 2 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (70, 19, 'D', 50.00, 'Jäsenmaksut 2026, 2 kpl', 0), -- 1910 Pankkitili
    (70, 102, 'K', 50.00, 'Jäsenmaksut 2026, 2 kpl', 0); -- 8000 Jäsenmaksut

-- 71  15.6.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (71, 71, '2026-06-15', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (71, 19, 'D', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (71, 46, 'K', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 72  28.6.2026  Pankin palvelumaksut, kesäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (72, 72, '2026-06-28', 'Pankin palvelumaksut, kesäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (72, 97, 'D', 8.40, 'Pankin palvelumaksut, kesäkuu', 0), -- 7730 Pankkikulut
    (72, 19, 'K', 8.40, 'Pankin palvelumaksut, kesäkuu', 0); -- 1910 Pankkitili

-- 73  30.6.2026  Lahjoitus, Kyläkauppa Oy
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (73, 73, '2026-06-30', 'Lahjoitus, Kyläkauppa Oy', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (73, 19, 'D', 200.00, 'Lahjoitus, Kyläkauppa Oy', 0), -- 1910 Pankkitili
    (73, 104, 'K', 200.00, 'Lahjoitus, Kyläkauppa Oy', 0); -- 8100 Lahjoitukset

-- 74  30.6.2026  Palkka, kesätyöntekijä, kesäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (74, 74, '2026-06-30', 'Palkka, kesätyöntekijä, kesäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (74, 62, 'D', 1450.00, 'Palkka, kesätyöntekijä, kesäkuu', 0), -- 5000 Palkat
    (74, 33, 'K', 217.50, 'Palkka, kesätyöntekijä, kesäkuu', 0), -- 2910 Ennakonpidätysvelka
    (74, 35, 'K', 103.68, 'Palkka, kesätyöntekijä, kesäkuu', 0), -- 2930 Eläkevakuutusmaksuvelka
    (74, 19, 'K', 1128.82, 'Palkka, kesätyöntekijä, kesäkuu', 0); -- 1910 Pankkitili

-- 75  30.6.2026  Palkan sivukulut, kesäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (75, 75, '2026-06-30', 'Palkan sivukulut, kesäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (75, 67, 'D', 252.30, 'Palkan sivukulut, kesäkuu', 0), -- 6100 Eläkevakuutusmaksut
    (75, 68, 'D', 16.82, 'Palkan sivukulut, kesäkuu', 0), -- 6300 Sosiaaliturvamaksut
    (75, 35, 'K', 252.30, 'Palkan sivukulut, kesäkuu', 0), -- 2930 Eläkevakuutusmaksuvelka
    (75, 34, 'K', 16.82, 'Palkan sivukulut, kesäkuu', 0); -- 2920 Sosiaaliturvamaksuvelka

-- 76  2.7.2026  Kyläjuhla, ilmoitukset
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (76, 76, '2026-07-02', 'Kyläjuhla, ilmoitukset', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (76, 92, 'D', 210.00, 'Kyläjuhla, ilmoitukset', 0), -- 7600 Ilmoitus- ja markkinointikulut
    (76, 19, 'K', 210.00, 'Kyläjuhla, ilmoitukset', 0); -- 1910 Pankkitili

-- 77  5.7.2026  Kerhohuoneen vuokra, heinäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (77, 77, '2026-07-05', 'Kerhohuoneen vuokra, heinäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (77, 74, 'D', 320.00, 'Kerhohuoneen vuokra, heinäkuu', 0), -- 7000 Toimitilan vuokra
    (77, 19, 'K', 320.00, 'Kerhohuoneen vuokra, heinäkuu', 0); -- 1910 Pankkitili

-- 78  8.7.2026  Kyläjuhla, arpajaispalkinnot
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (78, 78, '2026-07-08', 'Kyläjuhla, arpajaispalkinnot', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (78, 111, 'D', 164.25, 'Kyläjuhla, arpajaispalkinnot', 0), -- 8500 Myyjäisten ja arpajaisten kulut
    (78, 19, 'K', 164.25, 'Kyläjuhla, arpajaispalkinnot', 0); -- 1910 Pankkitili

-- 79  9.7.2026  Kyläjuhla, kahvion ostot
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (79, 79, '2026-07-09', 'Kyläjuhla, kahvion ostot', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (79, 112, 'D', 238.40, 'Kyläjuhla, kahvion ostot', 0), -- 8510 Kahvion ja kioskin ostot
    (79, 19, 'K', 238.40, 'Kyläjuhla, kahvion ostot', 0); -- 1910 Pankkitili

-- 80  10.7.2026  Kyläjuhla, järjestyksenvalvonta
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (80, 80, '2026-07-10', 'Kyläjuhla, järjestyksenvalvonta', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (80, 60, 'D', 360.00, 'Kyläjuhla, järjestyksenvalvonta', 0), -- 4500 Ostetut palvelut
    (80, 19, 'K', 360.00, 'Kyläjuhla, järjestyksenvalvonta', 0); -- 1910 Pankkitili

-- 81  11.7.2026  Kyläjuhla, tuotot
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (81, 81, '2026-07-11', 'Kyläjuhla, tuotot', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (81, 18, 'D', 1346.00, 'Kyläjuhla, tuotot', 0), -- 1900 Käteiskassa
    (81, 19, 'D', 1118.00, 'Kyläjuhla, korttimaksut', 0), -- 1910 Pankkitili
    (81, 42, 'K', 1480.00, 'Kyläjuhla, pääsyliput', 0), -- 3100 Tapahtumien pääsyliput
    (81, 106, 'K', 412.00, 'Kyläjuhla, arpajaiset', 0), -- 8300 Myyjäiset ja arpajaiset
    (81, 107, 'K', 572.00, 'Kyläjuhla, kahvio', 0); -- 8310 Kahvio- ja kioskimyynti

-- 82  12.7.2026  Puhelinliittymä, heinäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (82, 82, '2026-07-12', 'Puhelinliittymä, heinäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (82, 88, 'D', 19.90, 'Puhelinliittymä, heinäkuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (82, 19, 'K', 19.90, 'Puhelinliittymä, heinäkuu', 0); -- 1910 Pankkitili

-- 83  12.7.2026  Oma-aloitteiset verot, kesäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (83, 83, '2026-07-12', 'Oma-aloitteiset verot, kesäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (83, 33, 'D', 217.50, 'Oma-aloitteiset verot, kesäkuu', 0), -- 2910 Ennakonpidätysvelka
    (83, 34, 'D', 16.82, 'Oma-aloitteiset verot, kesäkuu', 0), -- 2920 Sosiaaliturvamaksuvelka
    (83, 19, 'K', 234.32, 'Oma-aloitteiset verot, kesäkuu', 0); -- 1910 Pankkitili

-- 84  13.7.2026  Kyläjuhla, esiintyjät
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (84, 84, '2026-07-13', 'Kyläjuhla, esiintyjät', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (84, 54, 'D', 900.00, 'Tanssiorkesteri (lasku 2026-118)', 0), -- 4110 Esiintyjien palkkiot
    (84, 54, 'D', 250.00, 'Lasten teatteriesitys (lasku 33)', 0), -- 4110 Esiintyjien palkkiot
    (84, 19, 'K', 1150.00, 'Kyläjuhla, esiintyjät', 0); -- 1910 Pankkitili

-- 85  13.7.2026  Kyläjuhla, teltan vuokra
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (85, 85, '2026-07-13', 'Kyläjuhla, teltan vuokra', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (85, 53, 'D', 290.00, 'Kyläjuhla, teltan vuokra', 0), -- 4100 Tapahtumien kulut
    (85, 19, 'K', 290.00, 'Kyläjuhla, teltan vuokra', 0); -- 1910 Pankkitili

-- 86  14.7.2026  Kassan talletus pankkiin
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (86, 86, '2026-07-14', 'Kassan talletus pankkiin', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (86, 19, 'D', 1300.00, 'Kassan talletus pankkiin', 0), -- 1910 Pankkitili
    (86, 18, 'K', 1300.00, 'Kassan talletus pankkiin', 0); -- 1900 Käteiskassa

-- 87  16.7.2026  Kerhohuoneen sähkö, heinäkuu–syyskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (87, 87, '2026-07-16', 'Kerhohuoneen sähkö, heinäkuu–syyskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (87, 75, 'D', 41.75, 'Kerhohuoneen sähkö, heinäkuu–syyskuu', 0), -- 7010 Sähkö ja lämpö
    (87, 19, 'K', 41.75, 'Kerhohuoneen sähkö, heinäkuu–syyskuu', 0); -- 1910 Pankkitili

-- 88  28.7.2026  Pankin palvelumaksut, heinäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (88, 88, '2026-07-28', 'Pankin palvelumaksut, heinäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (88, 97, 'D', 8.40, 'Pankin palvelumaksut, heinäkuu', 0), -- 7730 Pankkikulut
    (88, 19, 'K', 8.40, 'Pankin palvelumaksut, heinäkuu', 0); -- 1910 Pankkitili

-- 89  30.7.2026  Palkka, kesätyöntekijä, heinäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (89, 89, '2026-07-30', 'Palkka, kesätyöntekijä, heinäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (89, 62, 'D', 1450.00, 'Palkka, kesätyöntekijä, heinäkuu', 0), -- 5000 Palkat
    (89, 33, 'K', 217.50, 'Palkka, kesätyöntekijä, heinäkuu', 0), -- 2910 Ennakonpidätysvelka
    (89, 35, 'K', 103.68, 'Palkka, kesätyöntekijä, heinäkuu', 0), -- 2930 Eläkevakuutusmaksuvelka
    (89, 19, 'K', 1128.82, 'Palkka, kesätyöntekijä, heinäkuu', 0); -- 1910 Pankkitili

-- 90  30.7.2026  Palkan sivukulut, heinäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (90, 90, '2026-07-30', 'Palkan sivukulut, heinäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (90, 67, 'D', 252.30, 'Palkan sivukulut, heinäkuu', 0), -- 6100 Eläkevakuutusmaksut
    (90, 68, 'D', 16.82, 'Palkan sivukulut, heinäkuu', 0), -- 6300 Sosiaaliturvamaksut
    (90, 35, 'K', 252.30, 'Palkan sivukulut, heinäkuu', 0), -- 2930 Eläkevakuutusmaksuvelka
    (90, 34, 'K', 16.82, 'Palkan sivukulut, heinäkuu', 0); -- 2920 Sosiaaliturvamaksuvelka

-- 91  5.8.2026  Kerhohuoneen vuokra, elokuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (91, 91, '2026-08-05', 'Kerhohuoneen vuokra, elokuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (91, 74, 'D', 320.00, 'Kerhohuoneen vuokra, elokuu', 0), -- 7000 Toimitilan vuokra
    (91, 19, 'K', 320.00, 'Kerhohuoneen vuokra, elokuu', 0); -- 1910 Pankkitili

-- 92  10.8.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (92, 92, '2026-08-10', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (92, 19, 'D', 120.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (92, 46, 'K', 120.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 93  12.8.2026  Puhelinliittymä, elokuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (93, 93, '2026-08-12', 'Puhelinliittymä, elokuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (93, 88, 'D', 19.90, 'Puhelinliittymä, elokuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (93, 19, 'K', 19.90, 'Puhelinliittymä, elokuu', 0); -- 1910 Pankkitili

-- 94  12.8.2026  Oma-aloitteiset verot, heinäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (94, 94, '2026-08-12', 'Oma-aloitteiset verot, heinäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (94, 33, 'D', 217.50, 'Oma-aloitteiset verot, heinäkuu', 0), -- 2910 Ennakonpidätysvelka
    (94, 34, 'D', 16.82, 'Oma-aloitteiset verot, heinäkuu', 0), -- 2920 Sosiaaliturvamaksuvelka
    (94, 19, 'K', 234.32, 'Oma-aloitteiset verot, heinäkuu', 0); -- 1910 Pankkitili

-- 95  14.8.2026  Syysretki, osallistumismaksut 18 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (95, 95, '2026-08-14', 'Syysretki, osallistumismaksut 18 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (95, 19, 'D', 810.00, 'Syysretki, osallistumismaksut 18 kpl', 0), -- 1910 Pankkitili
    (95, 44, 'K', 810.00, 'Syysretki, osallistumismaksut 18 kpl', 0); -- 3200 Retkien ja matkojen tuotot

-- 96  20.8.2026  Työeläkevakuutusmaksu, kesä–heinäkuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (96, 96, '2026-08-20', 'Työeläkevakuutusmaksu, kesä–heinäkuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (96, 35, 'D', 711.96, 'Työeläkevakuutusmaksu, kesä–heinäkuu', 0), -- 2930 Eläkevakuutusmaksuvelka
    (96, 19, 'K', 711.96, 'Työeläkevakuutusmaksu, kesä–heinäkuu', 0); -- 1910 Pankkitili

-- 97  21.8.2026  Jäsenmaksut 2026, 1 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (97, 97, '2026-08-21', 'Jäsenmaksut 2026, 1 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (97, 19, 'D', 25.00, 'Jäsenmaksut 2026, 1 kpl', 0), -- 1910 Pankkitili
    (97, 102, 'K', 25.00, 'Jäsenmaksut 2026, 1 kpl', 0); -- 8000 Jäsenmaksut

-- 98  28.8.2026  Pankin palvelumaksut, elokuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (98, 98, '2026-08-28', 'Pankin palvelumaksut, elokuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (98, 97, 'D', 9.10, 'Pankin palvelumaksut, elokuu', 0), -- 7730 Pankkikulut
    (98, 19, 'K', 9.10, 'Pankin palvelumaksut, elokuu', 0); -- 1910 Pankkitili

-- 99  28.8.2026  Syysretki, osallistumismaksut 12 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (99, 99, '2026-08-28', 'Syysretki, osallistumismaksut 12 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (99, 19, 'D', 540.00, 'Syysretki, osallistumismaksut 12 kpl', 0), -- 1910 Pankkitili
    (99, 44, 'K', 540.00, 'Syysretki, osallistumismaksut 12 kpl', 0); -- 3200 Retkien ja matkojen tuotot

-- 100  1.9.2026  Jäsenkirje, painatus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (100, 100, '2026-09-01', 'Jäsenkirje, painatus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (100, 58, 'D', 184.00, 'Jäsenkirje, painatus', 0), -- 4300 Julkaisujen painatus
    (100, 19, 'K', 184.00, 'Jäsenkirje, painatus', 0); -- 1910 Pankkitili

-- 101  3.9.2026  Jäsenkirje, postitus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (101, 101, '2026-09-03', 'Jäsenkirje, postitus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (101, 89, 'D', 96.80, 'Jäsenkirje, postitus', 0), -- 7520 Posti- ja lähetyskulut
    (101, 19, 'K', 96.80, 'Jäsenkirje, postitus', 0); -- 1910 Pankkitili

-- 102  4.9.2026  Syysretki, osallistumismaksut 5 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (102, 102, '2026-09-04', 'Syysretki, osallistumismaksut 5 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (102, 19, 'D', 225.00, 'Syysretki, osallistumismaksut 5 kpl', 0), -- 1910 Pankkitili
    (102, 44, 'K', 225.00, 'Syysretki, osallistumismaksut 5 kpl', 0); -- 3200 Retkien ja matkojen tuotot

-- 103  5.9.2026  Kerhohuoneen vuokra, syyskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (103, 103, '2026-09-05', 'Kerhohuoneen vuokra, syyskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (103, 74, 'D', 320.00, 'Kerhohuoneen vuokra, syyskuu', 0), -- 7000 Toimitilan vuokra
    (103, 19, 'K', 320.00, 'Kerhohuoneen vuokra, syyskuu', 0); -- 1910 Pankkitili

-- 104  8.9.2026  Käsityökurssi, kurssimaksut 7 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (104, 104, '2026-09-08', 'Käsityökurssi, kurssimaksut 7 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (104, 19, 'D', 385.00, 'Käsityökurssi, kurssimaksut 7 kpl', 0), -- 1910 Pankkitili
    (104, 39, 'K', 385.00, 'Käsityökurssi, kurssimaksut 7 kpl', 0); -- 3000 Kurssimaksut

-- 105  12.9.2026  Puhelinliittymä, syyskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (105, 105, '2026-09-12', 'Puhelinliittymä, syyskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (105, 88, 'D', 19.90, 'Puhelinliittymä, syyskuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (105, 19, 'K', 19.90, 'Puhelinliittymä, syyskuu', 0); -- 1910 Pankkitili

-- 106  12.9.2026  Syysretki, kulut
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (106, 106, '2026-09-12', 'Syysretki, kulut', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (106, 57, 'D', 1150.00, 'Bussikuljetus', 0), -- 4200 Retkien ja matkojen kulut
    (106, 57, 'D', 420.00, 'Museon ryhmäliput', 0), -- 4200 Retkien ja matkojen kulut
    (106, 19, 'K', 1570.00, 'Syysretki, kulut', 0); -- 1910 Pankkitili

-- 107  15.9.2026  Käsityökurssi, kurssimaksut 4 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (107, 107, '2026-09-15', 'Käsityökurssi, kurssimaksut 4 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (107, 19, 'D', 220.00, 'Käsityökurssi, kurssimaksut 4 kpl', 0), -- 1910 Pankkitili
    (107, 39, 'K', 220.00, 'Käsityökurssi, kurssimaksut 4 kpl', 0); -- 3000 Kurssimaksut

-- 108  18.9.2026  Jäsenmaksut 2026, 3 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (108, 108, '2026-09-18', 'Jäsenmaksut 2026, 3 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (108, 19, 'D', 75.00, 'Jäsenmaksut 2026, 3 kpl', 0), -- 1910 Pankkitili
    (108, 102, 'K', 75.00, 'Jäsenmaksut 2026, 3 kpl', 0); -- 8000 Jäsenmaksut

-- 109  21.9.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (109, 109, '2026-09-21', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (109, 19, 'D', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (109, 46, 'K', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 110  22.9.2026  Käsityökurssi, kurssimaksut 1 kpl
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (110, 110, '2026-09-22', 'Käsityökurssi, kurssimaksut 1 kpl', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (110, 19, 'D', 55.00, 'Käsityökurssi, kurssimaksut 1 kpl', 0), -- 1910 Pankkitili
    (110, 39, 'K', 55.00, 'Käsityökurssi, kurssimaksut 1 kpl', 0); -- 3000 Kurssimaksut

-- 111  28.9.2026  Pankin palvelumaksut, syyskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (111, 111, '2026-09-28', 'Pankin palvelumaksut, syyskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (111, 97, 'D', 8.40, 'Pankin palvelumaksut, syyskuu', 0), -- 7730 Pankkikulut
    (111, 19, 'K', 8.40, 'Pankin palvelumaksut, syyskuu', 0); -- 1910 Pankkitili

-- 112  29.9.2026  Käsityökurssi, materiaalit
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (112, 112, '2026-09-29', 'Käsityökurssi, materiaalit', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (112, 59, 'D', 212.60, 'Käsityökurssi, materiaalit', 0), -- 4400 Tarvikkeet ja materiaalit
    (112, 19, 'K', 212.60, 'Käsityökurssi, materiaalit', 0); -- 1910 Pankkitili

-- 113  1.10.2026  Siirto säästötilille
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (113, 113, '2026-10-01', 'Siirto säästötilille', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (113, 20, 'D', 2000.00, 'Siirto säästötilille', 0), -- 1920 Säästötili
    (113, 19, 'K', 2000.00, 'Siirto säästötilille', 0); -- 1910 Pankkitili

-- 114  5.10.2026  Kerhohuoneen vuokra, lokakuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (114, 114, '2026-10-05', 'Kerhohuoneen vuokra, lokakuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (114, 74, 'D', 320.00, 'Kerhohuoneen vuokra, lokakuu', 0), -- 7000 Toimitilan vuokra
    (114, 19, 'K', 320.00, 'Kerhohuoneen vuokra, lokakuu', 0); -- 1910 Pankkitili

-- 115  12.10.2026  Puhelinliittymä, lokakuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (115, 115, '2026-10-12', 'Puhelinliittymä, lokakuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (115, 88, 'D', 19.90, 'Puhelinliittymä, lokakuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (115, 19, 'K', 19.90, 'Puhelinliittymä, lokakuu', 0); -- 1910 Pankkitili

-- 116  16.10.2026  Kerhohuoneen sähkö, lokakuu–joulukuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (116, 116, '2026-10-16', 'Kerhohuoneen sähkö, lokakuu–joulukuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (116, 75, 'D', 79.30, 'Kerhohuoneen sähkö, lokakuu–joulukuu', 0), -- 7010 Sähkö ja lämpö
    (116, 19, 'K', 79.30, 'Kerhohuoneen sähkö, lokakuu–joulukuu', 0); -- 1910 Pankkitili

-- 117  19.10.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (117, 117, '2026-10-19', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (117, 19, 'D', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (117, 46, 'K', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 118  20.10.2026  Toimistotarvikkeet
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (118, 118, '2026-10-20', 'Toimistotarvikkeet', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (118, 87, 'D', 27.35, 'Toimistotarvikkeet', 0), -- 7500 Toimistotarvikkeet
    (118, 19, 'K', 27.35, 'Toimistotarvikkeet', 0); -- 1910 Pankkitili

-- 119  28.10.2026  Pankin palvelumaksut, lokakuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (119, 119, '2026-10-28', 'Pankin palvelumaksut, lokakuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (119, 97, 'D', 9.45, 'Pankin palvelumaksut, lokakuu', 0), -- 7730 Pankkikulut
    (119, 19, 'K', 9.45, 'Pankin palvelumaksut, lokakuu', 0); -- 1910 Pankkitili

-- 120  3.11.2026  Syyskokouksen ilmoitus paikallislehdessä
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (120, 120, '2026-11-03', 'Syyskokouksen ilmoitus paikallislehdessä', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (120, 92, 'D', 96.00, 'Syyskokouksen ilmoitus paikallislehdessä', 0), -- 7600 Ilmoitus- ja markkinointikulut
    (120, 19, 'K', 96.00, 'Syyskokouksen ilmoitus paikallislehdessä', 0); -- 1910 Pankkitili

-- 121  5.11.2026  Kerhohuoneen vuokra, marraskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (121, 121, '2026-11-05', 'Kerhohuoneen vuokra, marraskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (121, 74, 'D', 320.00, 'Kerhohuoneen vuokra, marraskuu', 0), -- 7000 Toimitilan vuokra
    (121, 19, 'K', 320.00, 'Kerhohuoneen vuokra, marraskuu', 0); -- 1910 Pankkitili

-- 122  9.11.2026  Kerhohuoneen vuokraus, yksityistilaisuus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (122, 122, '2026-11-09', 'Kerhohuoneen vuokraus, yksityistilaisuus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (122, 19, 'D', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0), -- 1910 Pankkitili
    (122, 46, 'K', 80.00, 'Kerhohuoneen vuokraus, yksityistilaisuus', 0); -- 3400 Tilojen vuokratuotot

-- 123  12.11.2026  Puhelinliittymä, marraskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (123, 123, '2026-11-12', 'Puhelinliittymä, marraskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (123, 88, 'D', 19.90, 'Puhelinliittymä, marraskuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (123, 19, 'K', 19.90, 'Puhelinliittymä, marraskuu', 0); -- 1910 Pankkitili

-- 124  17.11.2026  Kannatusjäsenmaksu 2026
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (124, 124, '2026-11-17', 'Kannatusjäsenmaksu 2026', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (124, 19, 'D', 100.00, 'Kannatusjäsenmaksu 2026', 0), -- 1910 Pankkitili
    (124, 103, 'K', 100.00, 'Kannatusjäsenmaksu 2026', 0); -- 8010 Kannatusjäsenmaksut

-- 125  24.11.2026  Syyskokouksen tarjoilut
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (125, 125, '2026-11-24', 'Syyskokouksen tarjoilut', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (125, 86, 'D', 64.20, 'Syyskokouksen tarjoilut', 0), -- 7410 Vuosikokouskulut
    (125, 19, 'K', 64.20, 'Syyskokouksen tarjoilut', 0); -- 1910 Pankkitili

-- 126  28.11.2026  Pankin palvelumaksut, marraskuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (126, 126, '2026-11-28', 'Pankin palvelumaksut, marraskuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (126, 97, 'D', 8.40, 'Pankin palvelumaksut, marraskuu', 0), -- 7730 Pankkikulut
    (126, 19, 'K', 8.40, 'Pankin palvelumaksut, marraskuu', 0); -- 1910 Pankkitili

-- 127  28.11.2026  Joulumyyjäiset, arpajaispalkinnot
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (127, 127, '2026-11-28', 'Joulumyyjäiset, arpajaispalkinnot', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (127, 111, 'D', 126.80, 'Joulumyyjäiset, arpajaispalkinnot', 0), -- 8500 Myyjäisten ja arpajaisten kulut
    (127, 19, 'K', 126.80, 'Joulumyyjäiset, arpajaispalkinnot', 0); -- 1910 Pankkitili

-- 128  30.11.2026  Käsityökurssi, ohjaajan palkkio (lasku 2026-31)
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (128, 128, '2026-11-30', 'Käsityökurssi, ohjaajan palkkio (lasku 2026-31)', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (128, 52, 'D', 580.00, 'Käsityökurssi, ohjaajan palkkio (lasku 2026-31)', 0), -- 4010 Ohjaajien palkkiot
    (128, 19, 'K', 580.00, 'Käsityökurssi, ohjaajan palkkio (lasku 2026-31)', 0); -- 1910 Pankkitili

-- 129  4.12.2026  Joulumyyjäiset, kahvion ostot
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (129, 129, '2026-12-04', 'Joulumyyjäiset, kahvion ostot', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (129, 112, 'D', 142.15, 'Joulumyyjäiset, kahvion ostot', 0), -- 8510 Kahvion ja kioskin ostot
    (129, 19, 'K', 142.15, 'Joulumyyjäiset, kahvion ostot', 0); -- 1910 Pankkitili

-- 130  5.12.2026  Kerhohuoneen vuokra, joulukuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (130, 130, '2026-12-05', 'Kerhohuoneen vuokra, joulukuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (130, 74, 'D', 320.00, 'Kerhohuoneen vuokra, joulukuu', 0), -- 7000 Toimitilan vuokra
    (130, 19, 'K', 320.00, 'Kerhohuoneen vuokra, joulukuu', 0); -- 1910 Pankkitili

-- 131  5.12.2026  Joulumyyjäiset
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (131, 131, '2026-12-05', 'Joulumyyjäiset', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (131, 18, 'D', 684.00, 'Joulumyyjäiset', 0), -- 1900 Käteiskassa
    (131, 19, 'D', 312.50, 'Joulumyyjäiset, korttimaksut', 0), -- 1910 Pankkitili
    (131, 106, 'K', 617.50, 'Joulumyyjäiset, myyjäiset ja arpajaiset', 0), -- 8300 Myyjäiset ja arpajaiset
    (131, 107, 'K', 379.00, 'Joulumyyjäiset, kahvio', 0); -- 8310 Kahvio- ja kioskimyynti

-- 132  7.12.2026  Kassan talletus pankkiin
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (132, 132, '2026-12-07', 'Kassan talletus pankkiin', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (132, 19, 'D', 650.00, 'Kassan talletus pankkiin', 0), -- 1910 Pankkitili
    (132, 18, 'K', 650.00, 'Kassan talletus pankkiin', 0); -- 1900 Käteiskassa

-- 133  9.12.2026  Kiitoslahjat vapaaehtoisille
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (133, 133, '2026-12-09', 'Kiitoslahjat vapaaehtoisille', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (133, 100, 'D', 120.00, 'Kiitoslahjat vapaaehtoisille', 0), -- 7760 Lahjat ja muistamiset
    (133, 19, 'K', 120.00, 'Kiitoslahjat vapaaehtoisille', 0); -- 1910 Pankkitili

-- 134  12.12.2026  Puhelinliittymä, joulukuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (134, 134, '2026-12-12', 'Puhelinliittymä, joulukuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (134, 88, 'D', 19.90, 'Puhelinliittymä, joulukuu', 0), -- 7510 Puhelin- ja tietoliikennekulut
    (134, 19, 'K', 19.90, 'Puhelinliittymä, joulukuu', 0); -- 1910 Pankkitili

-- 135  15.12.2026  Lahjoitus, muistamisten sijaan
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (135, 135, '2026-12-15', 'Lahjoitus, muistamisten sijaan', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (135, 19, 'D', 300.00, 'Lahjoitus, muistamisten sijaan', 0), -- 1910 Pankkitili
    (135, 104, 'K', 300.00, 'Lahjoitus, muistamisten sijaan', 0); -- 8100 Lahjoitukset

-- 136  18.12.2026  Jäsenmaksut 2027, maksettu ennakkoon
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (136, 136, '2026-12-18', 'Jäsenmaksut 2027, maksettu ennakkoon', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (136, 19, 'D', 75.00, 'Jäsenmaksut 2027, maksettu ennakkoon', 0), -- 1910 Pankkitili
    (136, 30, 'K', 75.00, 'Jäsenmaksut 2027, maksettu ennakkoon', 0); -- 2840 Ennakkoon maksetut jäsenmaksut

-- 137  28.12.2026  Pankin palvelumaksut, joulukuu
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (137, 137, '2026-12-28', 'Pankin palvelumaksut, joulukuu', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (137, 97, 'D', 10.15, 'Pankin palvelumaksut, joulukuu', 0), -- 7730 Pankkikulut
    (137, 19, 'K', 10.15, 'Pankin palvelumaksut, joulukuu', 0); -- 1910 Pankkitili

-- 138  31.12.2026  Säästötilin korko 2026
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (138, 138, '2026-12-31', 'Säästötilin korko 2026', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (138, 20, 'D', 46.18, 'Säästötilin korko 2026', 0), -- 1920 Säästötili
    (138, 115, 'K', 46.18, 'Säästötilin korko 2026', 0); -- 9000 Korkotuotot

-- 139  31.12.2026  Suunnitelman mukaiset poistot 2026
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (139, 139, '2026-12-31', 'Suunnitelman mukaiset poistot 2026', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (139, 73, 'D', 337.50, 'Suunnitelman mukaiset poistot 2026', 0), -- 6800 Suunnitelman mukaiset poistot
    (139, 5, 'K', 337.50, 'Suunnitelman mukaiset poistot 2026', 0); -- 1160 Koneet ja kalusto

-- 140  31.12.2026  Toiminnantarkastus 2026, jaksotus
INSERT INTO "to" (toID, toNumero, toPvm, toSelite, toAvaustosite) VALUES (140, 140, '2026-12-31', 'Toiminnantarkastus 2026, jaksotus', 0);
INSERT INTO vi (vitoID, vitlID, viTyyppi, viArvo, viSelite, viAvausvienti) VALUES
    (140, 95, 'D', 260.00, 'Toiminnantarkastus 2026, jaksotus', 0), -- 7710 Tilintarkastus ja toiminnantarkastus
    (140, 36, 'K', 260.00, 'Toiminnantarkastus 2026, jaksotus', 0); -- 2960 Siirtovelat

-- Asetukset (tilikaudet, yhdistyksen nimi, saldotili ja taseen voittotili)
INSERT INTO Settings (setSection, setKey, setString) VALUES
    ('KONTAVA', 'Yhdistys', 'Demoyhdistys ry'),
    ('KONTAVA', 'TilikausiAlku', '1.1.2026'),
    ('KONTAVA', 'TilikausiLoppu', '31.12.2026'),
    ('KONTAVA', 'EdTilikausiAlku', '1.1.2025'),
    ('KONTAVA', 'EdTilikausiLoppu', '31.12.2025'),
    ('KONTAVA', 'LaskettavaTili', '19'),
    ('KONTAVA', 'VoittoTaseella', '25');
