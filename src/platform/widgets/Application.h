#pragma once

#include <QApplication>

namespace ui
{

// The program's application object: Qt's own dialogs in Portuguese (its translations, the
// pt_BR locale, dates included); an exception that escapes a slot or an event handler is
// caught at the event dispatch and handed to the error reporter (context "Aplicação"); the
// answer -1 ends the program through the end-program seam.
class Application : public QApplication
{
    Q_OBJECT
  public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ui
