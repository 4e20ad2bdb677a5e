package com.velmo.plugin;

import nautilo.test.Calls;

/** An older plugin build whose ad manager has no singleton yet. */
public final class AdmobManager {
    public static AdmobManager getInstance() {
        Calls.record("OldAds.getInstance()");
        return null;
    }
}
