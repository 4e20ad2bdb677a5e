package com.velmo.plugin;

import android.app.Activity;
import nautilo.test.Calls;

/** Test double of the plugin's ad manager: records every call. */
public final class AdmobManager {
    private static final AdmobManager instance = new AdmobManager();

    public static AdmobManager getInstance() {
        return instance;
    }

    public void init(Activity activity, boolean flag) { Calls.record("Ads.init(" + activity + "," + flag + ")"); }
    public void addBanner(String unitId) { Calls.record("Ads.addBanner(" + unitId + ")"); }
    public void loadInterstitial(String unitId) { Calls.record("Ads.loadInterstitial(" + unitId + ")"); }
    public void showInterstitial(String unitId) { Calls.record("Ads.showInterstitial(" + unitId + ")"); }
    public void showBannerView() { Calls.record("Ads.showBannerView()"); }
    public void hideBannerView() { Calls.record("Ads.hideBannerView()"); }
}
