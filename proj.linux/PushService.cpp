/*
 * Stands in for the push service on the desktop by logging under the AppController tag what the
 * mobile shell would pass to it. Asking for permission reports a registration failure at once. A
 * launch notification given at registration is handed on as a remote notification. A notification
 * delivered with a fetch handler records a push_click stats event instead of being logged.
 */
#include "PushService.h"

#include "kelno/core/Log.h"
#include "kelno/stats/DataTJ.h"

void PushService::requestPermission() {
    kelno::logTag("AppController", "notification permission asked for alert, sound and badge");
    // No registration can succeed here, so the failure callback runs right away with a fixed
    // reason.
    onRegistrationFailed("no remote notification service on this desktop");
}

void PushService::registerWithLaunchOptions(const std::string& apiKey, const std::string& launchNotification) {
    // The key is a credential of the push account: the log says only whether there is one.
    kelno::logTag("AppController", "push service registered (%s, mode 0, actions 打开/回复, category test)",
                  apiKey.empty() ? "without an api key" : "with its api key");
    // An empty launch notification means the game was not launched from a notification, and
    // nothing is forwarded.
    if (!launchNotification.empty()) {
        kelno::logTag("AppController", "从消息启动:%s", launchNotification.c_str());
        onRemoteNotification(launchNotification);
    }
}

void PushService::onDeviceToken(const std::string& token) {
    kelno::logTag("AppController", "test:%s", token.c_str());
}

void PushService::onRegistrationFailed(const std::string& reason) {
    kelno::logTag("AppController", "DeviceToken 获取失败，原因：%s", reason.c_str());
}

void PushService::onRemoteNotification(const std::string& notification) {
    kelno::logTag("AppController", "%s", notification.c_str());
}

void PushService::onRemoteNotificationWithFetch() {
    kelno::tj::event("push_click", "push");
}

void PushService::onLocalNotification(const std::string&) {
    kelno::logTag("AppController", "接收本地通知啦！！！");
}

// Left empty because the desktop shows no badge to clear.
void PushService::clearBadge() {}
