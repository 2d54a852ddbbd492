#pragma once

// Answers the windows' modal boxes and file dialogs from a script and records
// what they showed, so ui tests drive real windows without a person.

#include "UserDialogs.h"

#include <QList>
#include <QStringList>
#include <deque>

class ScriptedDialogs : public UserDialogs {
public:
    // Next answers, consumed in order. An exhausted file script cancels; an
    // exhausted question script answers Cancel.
    std::deque<QString> fileAnswers;
    std::deque<bool> questionAnswers;

    QList<FileRequest> fileRequests;
    QStringList errors;
    QStringList notices;
    QStringList questions;
    // Those of them that default to No.
    QStringList noDefaultQuestions;
    QList<DefaultAnswer> questionDefaults;
    QList<QUrl> openedUrls;

    QString askFileName(QWidget*, const FileRequest& request) override
    {
        fileRequests.append(request);
        if (fileAnswers.empty())
            return {};
        QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    void showError(QWidget*, const QString& message) override { errors.append(message); }
    void showNotice(QWidget*, const QString& message) override { notices.append(message); }
    bool askYesNo(QWidget* parent, const QString& message) override
    {
        noDefaultQuestions.append(message);
        return askYesCancel(parent, message, DefaultAnswer::Cancel);
    }
    bool askYesCancel(QWidget*, const QString& message, DefaultAnswer defaultAnswer) override
    {
        questions.append(message);
        questionDefaults.append(defaultAnswer);
        if (questionAnswers.empty())
            return false;
        bool answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }
    void openUrl(const QUrl& url) override { openedUrls.append(url); }
};
