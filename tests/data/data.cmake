cheques_test(test_data
  SOURCES Principal.cpp Dump.cpp tst_AtualizaEstrutura.cpp tst_AtzMdb.cpp tst_ErrLog.cpp tst_TudoMaiusculo.cpp
          tst_frmAtzMdb.cpp
  LIBS data)
