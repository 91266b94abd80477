package org.vornix.kelvari.validator.routines;

import java.util.List;
import org.vornix.kelvari.validator.twin.Reflect;

/**
 * Logs each call of its overridable methods (isValidDomainSyntax is
 * overridable from this package), then does what DomainValidator does; its
 * domainRegex and hostnameRegex record into the same log.
 */
class RecordingDomainValidator extends DomainValidator {
    private final CallLog log;
    private final String role;

    RecordingDomainValidator(CallLog log, String role, boolean allowLocal, List<Item> items) {
        super(allowLocal, items);
        this.log = log;
        this.role = role;
        for (String field : new String[] {"domainRegex", "hostnameRegex"}) {
            RegexValidator own = Reflect.get(this, field);
            Reflect.set(this, field, RecordingRegexValidator.copyOf(log, role + "." + field, own));
        }
    }

    @Override
    public boolean isValid(String domain) {
        log.add(role, "isValid", domain);
        return super.isValid(domain);
    }

    @Override
    boolean isValidDomainSyntax(String domain) {
        log.add(role, "isValidDomainSyntax", domain);
        return super.isValidDomainSyntax(domain);
    }

    @Override
    public boolean isValidTld(String tld) {
        log.add(role, "isValidTld", tld);
        return super.isValidTld(tld);
    }

    @Override
    public boolean isValidInfrastructureTld(String iTld) {
        log.add(role, "isValidInfrastructureTld", iTld);
        return super.isValidInfrastructureTld(iTld);
    }

    @Override
    public boolean isValidGenericTld(String gTld) {
        log.add(role, "isValidGenericTld", gTld);
        return super.isValidGenericTld(gTld);
    }

    @Override
    public boolean isValidCountryCodeTld(String ccTld) {
        log.add(role, "isValidCountryCodeTld", ccTld);
        return super.isValidCountryCodeTld(ccTld);
    }

    @Override
    public boolean isValidLocalTld(String lTld) {
        log.add(role, "isValidLocalTld", lTld);
        return super.isValidLocalTld(lTld);
    }

    @Override
    public boolean isAllowLocal() {
        log.add(role, "isAllowLocal");
        return super.isAllowLocal();
    }

    @Override
    public String[] getOverrides(ArrayType table) {
        log.add(role, "getOverrides", table);
        return super.getOverrides(table);
    }
}
