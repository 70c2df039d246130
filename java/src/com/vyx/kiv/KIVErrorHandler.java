package com.vyx.kiv;

/**
 * Receiver of the toolkit's errors, installed in
 * {@code com.vyx.kiv.r7kt.OS.kivErrorHandler}. It may be called from any Java
 * thread that calls into the toolkit, several at a time.
 */
public interface KIVErrorHandler {
    /**
     * Reports one failed toolkit call.
     *
     * @param function the name of the toolkit function that failed, such as "Image_NewFromFile"
     * @param code the toolkit's error code, never 0
     * @param message the error message, or null when the toolkit gave none
     */
    void respond(String function, int code, String message);
}
