/*
 * Builds a fixed-size help window with a text box and a close button; loading the window refills
 * the box by way of the program-wide buffer Main.TxtBuf.
 */
#include "initial_data/Form3.h"

#include "core/main_state.h"
#include "initial_data/help_text.h"

#include <QPlainTextEdit>
#include <QPushButton>

Form3::Form3()
{
    setObjectName("Form3");
    setWindowTitle(QStringLiteral("Справка по кнопкам программы Orvane7 - форма 3"));
    setFixedSize(900, 640);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(0, 0, 900, 600);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(390, 606, 120, 28);
    connect(Command1, &QPushButton::clicked, this, [] { forms.unload<Form3>(); });
}

// The help text is assembled in the shared text buffer and shown as the box's whole text.
void Form3::Form_Load()
{
    Main.TxtBuf = HelpText();
    QString text = QString::fromStdString(Main.TxtBuf);
    // Only the local copy is changed: a CR LF pair becomes one line feed, while Main.TxtBuf keeps
    // both characters.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(text);
}
