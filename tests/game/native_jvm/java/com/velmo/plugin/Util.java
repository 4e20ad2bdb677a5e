package com.velmo.plugin;

import android.app.Activity;
import nautilo.test.Calls;
import nautilo.test.Plugin;

/** Test double of the plugin's general services: records every call. */
public final class Util {
    private static final Util instance = new Util();

    public static Util getInstance() {
        return instance;
    }

    public void init(Activity activity) { Calls.record("Util.init(" + activity + ")"); }
    public void moreApp(String identifier) { Calls.record("Util.moreApp(" + identifier + ")"); }
    public void showAppPage(String identifier) {
        Calls.record("Util.showAppPage(" + identifier + ")");
        if (Plugin.throwOnShowAppPage) throw new IllegalStateException("no store on this device");
    }
    public void openWebView(String url) { Calls.record("Util.openWebView(" + url + ")"); }
    public int getVersion() {
        Calls.record("Util.getVersion()");
        return Plugin.versionCode;
    }
    public void showYoutube(String url) { Calls.record("Util.showYoutube(" + url + ")"); }
    public void openWebAppView(String url) { Calls.record("Util.openWebAppView(" + url + ")"); }
    public void showIntroVideo() { Calls.record("Util.showIntroVideo()"); }
}
