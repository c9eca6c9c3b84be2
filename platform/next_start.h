#pragma once
// A choice that a run fixes at its start, changed while the run goes on or waits at a pause: it takes effect
// at the next start, and the run goes on with what it started with. One message says so, naming the choice
// (the subject), what starts the next run, and what to do to go on with this one (the remedy):
//   NextStartRefusal("Объект № 2", RunStartedBy("Начать"), "задайте 1")
//     "Объект № 2 <takes effect> при следующем «Начать»; чтобы продолжить этот расчет, задайте 1"
//   NextStartRefusal("«Вперед»", OrbitCheckStart(), "выберите «Назад»")
//     "«Вперед» <takes effect> при следующей проверке орбиты; чтобы продолжить эту проверку, выберите «Назад»"
// Subjects::Several puts the verb in the plural (a subject of two values, "VXsys, VYsys").

#include <QString>

struct NextStart {
    QString next;  // "при следующем «Начать»"
    QString goOn;  // "этот расчет"
};

// A run started by the button of that caption.
NextStart RunStartedBy(const QString& button);
// The orbit check of the startup window.
NextStart OrbitCheckStart();

enum class Subjects { One, Several };

QString NextStartRefusal(const QString& subject, const NextStart& start, const QString& remedy,
                         Subjects subjects = Subjects::One);
