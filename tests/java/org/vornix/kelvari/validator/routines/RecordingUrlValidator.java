package org.vornix.kelvari.validator.routines;

/** Logs each call of its overridable methods, then does what UrlValidator does. */
class RecordingUrlValidator extends UrlValidator {
    private final CallLog log;
    private final String role;

    RecordingUrlValidator(CallLog log, String role, String[] schemes, RegexValidator authorityValidator, long options,
            DomainValidator domainValidator) {
        super(schemes, authorityValidator, options, domainValidator);
        this.log = log;
        this.role = role;
    }

    @Override
    public boolean isValid(String value) {
        log.add(role, "isValid", value);
        return super.isValid(value);
    }

    @Override
    protected boolean isValidScheme(String scheme) {
        log.add(role, "isValidScheme", scheme);
        return super.isValidScheme(scheme);
    }

    @Override
    protected boolean isValidAuthority(String authority) {
        log.add(role, "isValidAuthority", authority);
        return super.isValidAuthority(authority);
    }

    @Override
    protected boolean isValidPath(String path) {
        log.add(role, "isValidPath", path);
        return super.isValidPath(path);
    }

    @Override
    protected boolean isValidQuery(String query) {
        log.add(role, "isValidQuery", query);
        return super.isValidQuery(query);
    }

    @Override
    protected boolean isValidFragment(String fragment) {
        log.add(role, "isValidFragment", fragment);
        return super.isValidFragment(fragment);
    }

    @Override
    protected int countToken(String token, String target) {
        log.add(role, "countToken", token, target);
        return super.countToken(token, target);
    }
}
