-- Yhdistyksen malli: yhdistyksen tilikartta, tuloslaskelma ja tase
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
    (51, 3910, 'Tulotili 1', ' ', 0, 0),
    (52, 3920, 'Tulotili 2', ' ', 0, 0),
    (53, 3930, 'Tulotili 3', ' ', 0, 0),
    (54, 4000, 'Kurssien kulut', ' ', 0, 0),
    (55, 4010, 'Ohjaajien palkkiot', ' ', 0, 0),
    (56, 4100, 'Tapahtumien kulut', ' ', 0, 0),
    (57, 4110, 'Esiintyjien palkkiot', ' ', 0, 0),
    (58, 4120, 'Tapahtumien tarjoilut', ' ', 0, 0),
    (59, 4130, 'Tapahtumien tilavuokrat', ' ', 0, 0),
    (60, 4200, 'Retkien ja matkojen kulut', ' ', 0, 0),
    (61, 4300, 'Julkaisujen painatus', ' ', 0, 0),
    (62, 4400, 'Tarvikkeet ja materiaalit', ' ', 0, 0),
    (63, 4500, 'Ostetut palvelut', ' ', 0, 0),
    (64, 4900, 'Muut toiminnan kulut', ' ', 0, 0),
    (65, 4910, 'Kulutili 1', ' ', 0, 0),
    (66, 4920, 'Kulutili 2', ' ', 0, 0),
    (67, 4930, 'Kulutili 3', ' ', 0, 0),
    (68, 5000, 'Palkat', ' ', 0, 0),
    (69, 5100, 'Lomapalkat', ' ', 0, 0),
    (70, 5300, 'Palkkiot', ' ', 0, 0),
    (71, 5400, 'Kokouspalkkiot', ' ', 0, 0),
    (72, 5500, 'Lomapalkkavelan muutos', ' ', 0, 0),
    (73, 6100, 'Eläkevakuutusmaksut', ' ', 0, 0),
    (74, 6300, 'Sosiaaliturvamaksut', ' ', 0, 0),
    (75, 6400, 'Tapaturmavakuutusmaksut', ' ', 0, 0),
    (76, 6410, 'Työttömyysvakuutusmaksut', ' ', 0, 0),
    (77, 6420, 'Ryhmähenkivakuutusmaksut', ' ', 0, 0),
    (78, 6500, 'Muut henkilösivukulut', ' ', 0, 0),
    (79, 6800, 'Suunnitelman mukaiset poistot', ' ', 0, 0),
    (80, 7000, 'Toimitilan vuokra', ' ', 0, 0),
    (81, 7010, 'Sähkö ja lämpö', ' ', 0, 0),
    (82, 7020, 'Vesi ja jätehuolto', ' ', 0, 0),
    (83, 7030, 'Toimitilan siivous', ' ', 0, 0),
    (84, 7040, 'Toimitilan korjaus ja kunnossapito', ' ', 0, 0),
    (85, 7100, 'Kaluston kunnossapito', ' ', 0, 0),
    (86, 7110, 'Pienhankinnat', ' ', 0, 0),
    (87, 7200, 'Matkakulut', ' ', 0, 0),
    (88, 7210, 'Kilometrikorvaukset', ' ', 0, 0),
    (89, 7220, 'Päivärahat', ' ', 0, 0),
    (90, 7300, 'Luottamushenkilöiden koulutus', ' ', 0, 0),
    (91, 7400, 'Kokous- ja neuvottelukulut', ' ', 0, 0),
    (92, 7410, 'Vuosikokouskulut', ' ', 0, 0),
    (93, 7500, 'Toimistotarvikkeet', ' ', 0, 0),
    (94, 7510, 'Puhelin- ja tietoliikennekulut', ' ', 0, 0),
    (95, 7520, 'Posti- ja lähetyskulut', ' ', 0, 0),
    (96, 7530, 'Atk-ohjelmistot ja -palvelut', ' ', 0, 0),
    (97, 7540, 'Verkkosivukulut', ' ', 0, 0),
    (98, 7600, 'Ilmoitus- ja markkinointikulut', ' ', 0, 0),
    (99, 7610, 'Edustuskulut', ' ', 0, 0),
    (100, 7700, 'Vakuutukset', ' ', 0, 0),
    (101, 7710, 'Tilintarkastus ja toiminnantarkastus', ' ', 0, 0),
    (102, 7720, 'Kirjanpitopalvelut', ' ', 0, 0),
    (103, 7730, 'Pankkikulut', ' ', 0, 0),
    (104, 7740, 'Jäsenmaksut muille yhteisöille', ' ', 0, 0),
    (105, 7750, 'Lehdet ja kirjallisuus', ' ', 0, 0),
    (106, 7760, 'Lahjat ja muistamiset', ' ', 0, 0),
    (107, 7900, 'Muut hallintokulut', ' ', 0, 0),
    (108, 8000, 'Jäsenmaksut', ' ', 0, 0),
    (109, 8010, 'Kannatusjäsenmaksut', ' ', 0, 0),
    (110, 8100, 'Lahjoitukset', ' ', 0, 0),
    (111, 8200, 'Keräystuotot', ' ', 0, 0),
    (112, 8300, 'Myyjäiset ja arpajaiset', ' ', 0, 0),
    (113, 8310, 'Kahvio- ja kioskimyynti', ' ', 0, 0),
    (114, 8400, 'Mainos- ja sponsorituotot', ' ', 0, 0),
    (115, 8410, 'Talkootuotot', ' ', 0, 0),
    (116, 8490, 'Muut varainhankinnan tuotot', ' ', 0, 0),
    (117, 8500, 'Myyjäisten ja arpajaisten kulut', ' ', 0, 0),
    (118, 8510, 'Kahvion ja kioskin ostot', ' ', 0, 0),
    (119, 8520, 'Keräyskulut', ' ', 0, 0),
    (120, 8590, 'Muut varainhankinnan kulut', ' ', 0, 0),
    (121, 9000, 'Korkotuotot', ' ', 0, 0),
    (122, 9010, 'Osinkotuotot', ' ', 0, 0),
    (123, 9050, 'Sijoitusten myyntivoitot', ' ', 0, 0),
    (124, 9100, 'Muut rahoitustuotot', ' ', 0, 0),
    (125, 9300, 'Korkokulut', ' ', 0, 0),
    (126, 9310, 'Sijoitusten myyntitappiot', ' ', 0, 0),
    (127, 9390, 'Muut rahoituskulut', ' ', 0, 0),
    (128, 9500, 'Kunnan toiminta-avustus', ' ', 0, 0),
    (129, 9510, 'Valtionavustus', ' ', 0, 0),
    (130, 9520, 'Muut yleisavustukset', ' ', 0, 0),
    (131, 9900, 'Tuloverot', ' ', 0, 0),
    (132, 9990, 'Tilikauden ylijäämä (alijäämä), tuloslaskelma', 'Tuloslaskelman voittorivin tili; ohjelma kirjaa tilikauden tuloksen tälle tilille.', 0, 0);

-- Tuloslaskelma- ja tasemalli. Tilit (mrTilit) ovat tl-taulun avaimia.
-- The balance sheet names its income statement (maTulosMaID) for the profit booking.
INSERT INTO ma (maID, maNimi, maTyyppi, maSuojattu, maTulosMaID) VALUES
    (1, 'Tuloslaskelma', 1, 0, 0),
    (2, 'Tase', 2, 0, 1);

INSERT INTO mr (mrID, mrmaID, mrBelongsToGroup, mrGroupOrder, mrtlID, mrTeksti, mrSaldoPuoli, mrviTyyppi, mrTilit, mrKaava, mrIsLiikevaihto, mrIsEquation, mrIsVoitto) VALUES
    (1, 1, 0, 1, 0, 'Varsinainen toiminta', 'K', 'K', ' ', '', 0, 0, 0), -- Varsinainen toiminta
    (2, 1, 1, 1, 0, 'Tuotot', 'K', 'K', '39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,', '', 1, 0, 0), --   Tuotot [3000-3930]
    (3, 1, 1, 2, 0, 'Kulut', 'K', 'K', ' ', '', 0, 0, 0), --   Kulut
    (4, 1, 3, 1, 0, 'Henkilöstökulut', 'K', 'K', '68,69,70,71,72,73,74,75,76,77,78,', '', 0, 0, 0), --     Henkilöstökulut [5000-6500]
    (5, 1, 3, 2, 0, 'Poistot', 'K', 'K', '79,', '', 0, 0, 0), --     Poistot [6800-6800]
    (6, 1, 3, 3, 0, 'Muut kulut', 'K', 'K', '54,55,56,57,58,59,60,61,62,63,64,65,66,67,80,81,82,83,84,85,86,87,88,89,90,91,92,93,94,95,96,97,98,99,100,101,102,103,104,105,106,107,', '', 0, 0, 0), --     Muut kulut [4000-7900]
    (7, 1, 0, 2, 0, 'Varainhankinta', 'K', 'K', ' ', '', 0, 0, 0), -- Varainhankinta
    (8, 1, 7, 1, 0, 'Tuotot', 'K', 'K', '108,109,110,111,112,113,114,115,116,', '', 0, 0, 0), --   Tuotot [8000-8490]
    (9, 1, 7, 2, 0, 'Kulut', 'K', 'K', '117,118,119,120,', '', 0, 0, 0), --   Kulut [8500-8590]
    (10, 1, 0, 3, 0, 'Sijoitus- ja rahoitustoiminta', 'K', 'K', ' ', '', 0, 0, 0), -- Sijoitus- ja rahoitustoiminta
    (11, 1, 10, 1, 0, 'Tuotot', 'K', 'K', '121,122,123,124,', '', 0, 0, 0), --   Tuotot [9000-9100]
    (12, 1, 10, 2, 0, 'Kulut', 'K', 'K', '125,126,127,', '', 0, 0, 0), --   Kulut [9300-9390]
    (13, 1, 0, 4, 0, 'Yleisavustukset', 'K', 'K', '128,129,130,', '', 0, 0, 0), -- Yleisavustukset [9500-9520]
    (14, 1, 0, 5, 0, 'Tilikauden tulos', 'K', 'K', ' ', '+1,+7,+10,+13,', 0, 1, 0), -- Tilikauden tulos
    (15, 1, 0, 6, 0, 'Tuloverot', 'K', 'K', '131,', '', 0, 0, 0), -- Tuloverot [9900-9900]
    (16, 1, 0, 7, 0, 'Tilikauden ylijäämä (alijäämä)', 'K', 'K', '132,', '', 0, 0, 1), -- Tilikauden ylijäämä (alijäämä) [9990-9990] (voittorivi)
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

-- Asetukset: taseen voittotili
INSERT INTO Settings (setSection, setKey, setString) VALUES
    ('KONTAVA', 'VoittoTaseella', '25');
