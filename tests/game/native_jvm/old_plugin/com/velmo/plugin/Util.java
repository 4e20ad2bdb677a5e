package com.velmo.plugin;

import android.app.Activity;
import nautilo.test.Calls;

/** An older plugin build: no intro video, a version that is a string. */
public final class Util {
    private static final Util instance = new Util();

    public static Util getInstance() {
        return instance;
    }

    public void init(Activity activity) { Calls.record("OldUtil.init(" + activity + ")"); }
    public String getVersion() { return "7"; }
}
