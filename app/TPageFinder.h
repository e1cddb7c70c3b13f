#pragma once
// The page finder: a field that lists every page of every page control of
// the main window by its caption in the active language and in the other
// one, filtered as the operator types; Enter goes to the chosen page,
// switching the page controls around it too. Opened with Ctrl+K or the
// button beside the language combo box.

#include <QFrame>
#include <QHash>
#include <QPointer>

class IShell;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class TPageFinder : public QFrame {
    Q_OBJECT
public:
    TPageFinder(IShell &shell, QWidget *window, QPushButton *button);

    void Open();
    // Shows the page and makes every page control around it show its way there.
    static void GoToPage(QWidget *page);

    QLineEdit *edtFindPage = nullptr;
    QListWidget *lstFindPage = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page {
        QPointer<QWidget> page;
        QString caption; // active language
        QString other;   // the other language
        QString path;    // captions of the pages around it
    };
    void collect();
    void filter(const QString &text);
    void goToCurrent();
    void place();
    void applyLanguage();

    IShell &shell_;
    QPointer<QPushButton> button_;
    QList<Page> pages_;
};
