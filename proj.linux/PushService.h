// The push-notification side of the host. A desktop has no remote notification service, so this
// stand-in only logs what the mobile shell hands to its push service, and reports the registration
// failure the platform gives.
#pragma once

#include <string>

class PushService {
public:
    // Notification permission for alert, sound and badge, then the remote registration.
    void requestPermission();
    // The push service registered with the launch options and its API key from the Info.plist.
    void registerWithLaunchOptions(const std::string& apiKey, const std::string& launchNotification);
    void onDeviceToken(const std::string& token);
    void onRegistrationFailed(const std::string& reason);
    // A remote notification delivered without a fetch handler goes to the push service.
    void onRemoteNotification(const std::string& notification);
    // One delivered with a fetch handler only reports the click.
    void onRemoteNotificationWithFetch();
    void onLocalNotification(const std::string& notification);
    void clearBadge();
};
